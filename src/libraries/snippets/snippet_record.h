// The record of the snippet store code.dat: a name and a piece of code in fixed-width fields.
#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace zandle::libraries {

// One snippet as code.dat holds it: 60 bytes of name and 2048 bytes of code,
// Windows-1252, each padded on the right with blanks. A longer name or code
// is cut to its field; trailing blanks cannot be told from the padding.
struct SnippetRecord
{
    static constexpr std::size_t nameWidth = 60;
    static constexpr std::size_t codeWidth = 2048;
    static constexpr std::size_t length = nameWidth + codeWidth; // 2108

    QString SnippetName; // as stored: 60 characters, trailing blanks included
    QString SnippetCode; // as stored: 2048 characters, trailing blanks included

    // The record for a name and code, each cut or blank-padded to its field.
    static SnippetRecord make(const QString &name, const QString &code);

    // The 2108 bytes of the record.
    std::string bytes() const;
    // A record from its bytes; fewer than 2108 bytes (the end of a short
    // file) read as blanks past their end, more are ignored.
    static SnippetRecord fromBytes(std::string_view bytes);

    // The code as Insert gives it: without its trailing blanks.
    QString code() const;
};

// A text as bytes of exactly the width: cut, or padded with blanks.
std::string fixedField(const QString &text, std::size_t width);

} // namespace zandle::libraries
