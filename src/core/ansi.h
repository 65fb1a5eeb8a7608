// Text in the ANSI code page (Windows-1252) to and from Unicode.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace zandle {

// Windows-1252 bytes as text. The five bytes that the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same number, as Windows reads them, so that no byte is lost.
QString fromAnsi(std::string_view bytes);

// Text as Windows-1252 bytes. A character with no Windows-1252 form becomes
// '?'; the five control characters above go back to their bytes.
std::string toAnsi(const QString &text);

// A Windows-1252 byte in upper case: ASCII, the accented letters and the
// four letters of the 0x80 row that have a pair; ß and µ stay as they are.
unsigned char ansiUpper(unsigned char c);

} // namespace zandle
