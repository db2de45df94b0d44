#pragma once
// The Open File dialog's filter: all image files, all files, then one entry per type.
#include <QString>

QString OpenFileFilter();
