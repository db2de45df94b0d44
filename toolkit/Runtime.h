#pragma once
// Runtime helpers the forms rely on: number rounding and parsing as the program reads
// numbers, text trimming and case, hexadecimal. Filled in by the foundation work.
namespace tk {
}
