// Character classification in the ANSI code page (Windows-1252).
#pragma once

namespace zandle::generators {

// Whether a Windows-1252 byte is a letter: A to Z, a to z, the accented and
// other letters of the code page (Š, Œ, Ž, š, œ, ž, Ÿ, ª, µ, º, À to Ö, Ø to
// ö, ø to ÿ). Bytes the code page leaves undefined are not.
bool isAnsiAlpha(unsigned char byte);

// Whether a Windows-1252 byte is a letter or a decimal digit 0 to 9. The
// superscript digits ¹, ² and ³ are not counted as digits: a number written
// with them would not be read as one.
bool isAnsiAlphaNumeric(unsigned char byte);

} // namespace zandle::generators
