#pragma once
// Shared procedures of the application shell.
