// Module (.bas) and form (.frm) files in the host language's text format.
#pragma once

#include "devhost/component.h"

#include <QString>

#include <memory>

namespace devhost::componentfile {

struct ReadResult
{
    std::unique_ptr<Component> component;
    QString error; // why the file could not be read, for a message
};

// A component from the text of its file. A module is its Attribute lines
// and its code; a form is the lines before its Begin line, the Begin ... End
// block of the form and its controls, its Attribute lines and its code.
// The name is VB_Name's, else the form's Begin line's, else fallbackName.
ReadResult parse(Component::Kind kind, const QString &text, const QString &fallbackName);

// The component's file text, lines ending in CR LF. What was read and not
// changed since comes out as it went in.
QString format(const Component &component);

// Reads a file in the ANSI code page.
ReadResult readFile(Component::Kind kind, const QString &path, const QString &fallbackName);

// Writes text to a file in the ANSI code page, replacing it atomically.
// Gives an empty text, or why it failed. lossy tells whether some character
// had no ANSI form and was written as "?".
QString writeAnsiFile(const QString &path, const QString &text, bool *lossy = nullptr);

// Reads a whole text file in the ANSI code page; a file larger than
// maxBytes, or holding zero bytes, is refused with a reason in error.
std::optional<QString> readAnsiFile(const QString &path, qint64 maxBytes, QString *error);

} // namespace devhost::componentfile
