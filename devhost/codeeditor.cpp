// Code editor: the host language's colours, indenting, search, and the component's code held once.
#include "codeeditor.h"

#include "devhost/linebreaks.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QEvent>
#include <QFontDatabase>
#include <QMimeData>

#include <algorithm>

namespace devhost {

namespace {

// The component's lexer of the host language family.
constexpr unsigned long vbLexer = 8;

// The host language's reserved words, in lower case: the lexer matches them
// without regard to case.
constexpr const char *keywords =
    "addressof alias and as attribute base begin binary boolean byref byte byval call case cdecl "
    "compare const currency date decimal declare defbool defbyte defcur defdate defdbl defint "
    "deflng defobj defsng defstr defvar dim do double each else elseif empty end enum eqv erase "
    "error event exit explicit false for friend function get global gosub goto if imp "
    "implements in integer is let lib like long loop lset me mod module new next not nothing "
    "null object on option optional or paramarray preserve private property public raiseevent "
    "redim resume return rset select set single static step stop string sub then to true type "
    "typeof until variant wend while with withevents xor";

// Scintilla counts UTF-8 bytes, the component UTF-16 units. This names the line index that
// translates between them, and it goes with each message that reads that index.
constexpr auto utf16 = static_cast<unsigned long>(QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);

// Both tables below fill these fields by position, so a change of order here must be made there
// too.
struct Colours
{
    QColor comment, number, keyword, string, preprocessor, operators;
};

// Each at least 4.5 times as bright or dark as its ground, so that it reads well.
const Colours lightColours{QColor(0x00, 0x70, 0x00), QColor(0x8e, 0x24, 0xaa),
                           QColor(0x00, 0x00, 0xc8), QColor(0xa3, 0x15, 0x15),
                           QColor(0x6a, 0x3d, 0x9a), QColor(0x7a, 0x4a, 0x00)};
const Colours darkColours{QColor(0x7f, 0xbf, 0x6a), QColor(0xd7, 0xa6, 0xe8),
                          QColor(0x6c, 0xb6, 0xff), QColor(0xe5, 0x9a, 0x7a),
                          QColor(0xc5, 0x86, 0xc0), QColor(0xe0, 0xc0, 0x70)};

// A share of 0 gives a, 1 gives b; 0.12 keeps 88 percent of a.
QColor mixed(const QColor &a, const QColor &b, double share)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - share) + b.redF() * share),
                            static_cast<float>(a.greenF() * (1 - share) + b.greenF() * share),
                            static_cast<float>(a.blueF() * (1 - share) + b.blueF() * share));
}

// Scintilla packs a colour with red in the lowest byte: the light keyword colour, blue 0xc8, comes
// back as 0xc80000.
QColor fromBgr(long value)
{
    return QColor(static_cast<int>(value & 0xff), static_cast<int>((value >> 8) & 0xff),
                  static_cast<int>((value >> 16) & 0xff));
}

} // namespace

CodeEditor::CodeEditor(Component &component, QWidget *parent)
    : QsciScintilla(parent), m_component(component)
{
    setObjectName(QStringLiteral("txtCode"));
    setAccessibleName(tr("Code of %1").arg(component.name()));
    setUtf8(true);
    setEolMode(EolUnix);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1ul);
    setWrapMode(WrapNone);
    // The horizontal scroll bar as wide as the longest line drawn so far.
    SendScintilla(SCI_SETSCROLLWIDTH, 1ul);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1ul);
    setIndentationsUseTabs(false);
    setTabWidth(4);
    setIndentationWidth(4);
    setTabIndents(true);
    setAutoIndent(true);
    // Needed before anything calls unitsAt or byteAt, as selectCode does further down; both rely
    // on this index.
    SendScintilla(SCI_ALLOCATELINECHARACTERINDEX, utf16);
    // The lexer is chosen by message, not through a QsciLexer object, so the colours come from
    // applyStyles alone.
    SendScintilla(SCI_SETLEXER, vbLexer);
    SendScintilla(SCI_SETKEYWORDS, uintptr_t{0}, keywords);
    setMarginType(0, NumberMargin);
    setMarginLineNumbers(0, true);
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    setCaretLineVisible(true);
    // Home goes to the very start of the line, also on an indented one.
    const std::pair<QsciCommand::Command, QsciCommand::Command> homes[] = {
        {QsciCommand::VCHome, QsciCommand::Home},
        {QsciCommand::VCHomeExtend, QsciCommand::HomeExtend},
        {QsciCommand::VCHomeRectExtend, QsciCommand::HomeRectExtend},
    };
    for (const auto &[smart, plain] : homes) {
        QsciCommand *from = standardCommands()->find(smart);
        QsciCommand *to = standardCommands()->find(plain);
        if (!from || !to || from->key() == 0)
            continue;
        // Read before it is cleared, and cleared before the plain command gets it, so that the key
        // isn't bound to both commands at once.
        const int key = from->key();
        from->setKey(0);
        to->setKey(key);
    }
    applyStyles();

    m_loading = true;
    // Filling the editor isn't recorded, so Undo can't go back to an empty text.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0ul);
    const QByteArray bytes = component.code().toUtf8();
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    SendScintilla(SCI_SETUNDOCOLLECTION, 1ul);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    // Read before attachStore: from then on this editor holds the selection, and its own is still
    // at the start of the text.
    const int start = component.selectionStart();
    const int length = component.selectionLength();
    component.attachStore(this);
    selectCode(start, length);
    fitLineNumbers();
    m_loading = false;

    connect(this, &QsciScintilla::textChanged, this, [this] {
        if (!m_loading)
            m_component.storeCodeEdited();
    });
    connect(this, &QsciScintilla::linesChanged, this, &CodeEditor::fitLineNumbers);
    connect(this, &QsciScintilla::selectionChanged, this, [this] {
        if (!m_loading)
            m_component.storeSelectionMoved();
    });
    // A caret moved without selecting changes no selection, so both signals are needed to report
    // each move.
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this] {
        if (!m_loading)
            m_component.storeSelectionMoved();
    });
    connect(&component, &Component::nameChanged, this,
            [this] { setAccessibleName(tr("Code of %1").arg(m_component.name())); });
}

CodeEditor::~CodeEditor()
{
    // This body runs before the QsciScintilla part is destroyed, so the text can still be read
    // through code() during the call.
    m_component.detachStore();
}

bool CodeEditor::isDarkPalette() const
{
    return palette().color(QPalette::Base).lightness() < 128;
}

// Copies the palette and the system's fixed font into Scintilla, which keeps its own values. The
// order matters: default style, then clear all, then the colours of single styles.
void CodeEditor::applyStyles()
{
    const QPalette pal = palette();
    const QColor ground = pal.color(QPalette::Base);
    const QColor ink = pal.color(QPalette::Text);
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A font sized in pixels has a point size of -1; 10 points stand in for it.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    const auto defaultStyle = static_cast<uintptr_t>(STYLE_DEFAULT);
    SendScintilla(SCI_STYLESETFONT, defaultStyle, font.family().toUtf8().constData());
    // Scintilla takes the size in hundredths of a point, so 10.5 points are sent as 1050.
    SendScintilla(SCI_STYLESETSIZEFRACTIONAL, static_cast<unsigned long>(STYLE_DEFAULT),
                  static_cast<long>(points * 100));
    SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(STYLE_DEFAULT), ink);
    SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(STYLE_DEFAULT), ground);
    // Gives all styles the default's font and colours. Placed after the loop below it would wipe
    // out the syntax colours; Default and Identifier, which the loop leaves out, keep the plain
    // ink.
    SendScintilla(SCI_STYLECLEARALL);

    const Colours &c = isDarkPalette() ? darkColours : lightColours;
    const std::pair<Style, QColor> styles[] = {
        {Comment, c.comment},    {Number, c.number},
        {Date, c.number},        {Keyword, c.keyword},
        {String, c.string},      {StringEol, c.string},
        {Operator, c.operators}, {Preprocessor, c.preprocessor},
    };
    for (const auto &[style, colour] : styles)
        SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(style), colour);

    const QColor margin = pal.color(QPalette::Window);
    SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(STYLE_LINENUMBER), margin);
    SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(STYLE_LINENUMBER),
                  mixed(pal.color(QPalette::WindowText), margin, 0.35));
    setCaretForegroundColor(ink);
    setCaretLineBackgroundColor(mixed(ground, pal.color(QPalette::Highlight), 0.12));
    setSelectionBackgroundColor(pal.color(QPalette::Highlight));
    setSelectionForegroundColor(pal.color(QPalette::HighlightedText));
    // The font may have changed while the number of digits has not; 0 makes fitLineNumbers measure
    // the margin again.
    m_numberDigits = 0;
    fitLineNumbers();
}

void CodeEditor::fitLineNumbers()
{
    const int digits = static_cast<int>(QString::number(std::max(lines(), 1)).size());
    // Runs at each change in the number of lines, but the width needs setting just when a digit is
    // gained or lost, as from 99 to 100 lines.
    if (digits == m_numberDigits)
        return;
    m_numberDigits = digits;
    // The width is given as sample text, one digit wider than the largest number: up to 99 lines
    // "999", from 100 lines "9999".
    setMarginWidth(0, QString(std::max(digits, 2) + 1, u'9'));
}

void CodeEditor::changeEvent(QEvent *event)
{
    QsciScintilla::changeEvent(event);
    // The colours in use are copies, so without this a switch between light and dark would leave
    // the old ones in place.
    if (event->type() == QEvent::PaletteChange)
        applyStyles();
}

// Adds the units before the line, from the index, to those counted within the line, so no more
// than one line is scanned. In "é", LF, "ab" the b is at byte 4: its line starts at byte 3 and
// unit 2, one unit follows, so the result is 3.
qsizetype CodeEditor::unitsAt(long byte) const
{
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(byte));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long index =
        SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), utf16);
    return index + SendScintilla(SCI_COUNTCODEUNITS, static_cast<unsigned long>(lineStart), byte);
}

// The reverse of unitsAt: finds the line by units, then walks the rest from the line's first byte.
// In "é", LF, "ab" unit 3 is one past the line start at byte 3, so the result is 4.
long CodeEditor::byteAt(qsizetype units) const
{
    // Positions from outside may be negative or past the end; they become the start or the end of
    // the text.
    units = std::clamp<qsizetype>(units, 0, codeSize());
    const long line = SendScintilla(SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(units),
                                    static_cast<long>(utf16));
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long index =
        SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), utf16);
    const auto relative = static_cast<long>(units - index);
    // A place that can't be reached comes back at or before lineStart although relative is
    // positive. In "a" followed by an emoji, unit 2 falls inside the pair; the second try with 1
    // gives the byte before the emoji.
    const long byte = SendScintilla(SCI_POSITIONRELATIVECODEUNITS,
                                    static_cast<unsigned long>(lineStart), relative);
    // Between the two halves of a character beyond the 16-bit range: the position before it.
    if (relative > 0 && byte <= lineStart)
        return SendScintilla(SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(lineStart),
                             relative - 1);
    return byte;
}

QString CodeEditor::textBetween(long from, long to) const
{
    if (to <= from)
        return {};
    // The pointer leads into Scintilla's own buffer and may be void after the next change, so the
    // bytes are turned into a QString at once.
    const auto *bytes = reinterpret_cast<const char *>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    return QString::fromUtf8(bytes, to - from);
}

QString CodeEditor::code() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto *bytes = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return QString::fromUtf8(bytes, length);
}

qsizetype CodeEditor::codeSize() const
{
    return unitsAt(SendScintilla(SCI_GETLENGTH));
}

int CodeEditor::codeSelectionStart() const
{
    return static_cast<int>(unitsAt(SendScintilla(SCI_GETSELECTIONSTART)));
}

// Both ends are converted before subtracting, since the byte length would be wrong outside ASCII:
// one selected emoji is 4 bytes but 2 units.
int CodeEditor::codeSelectionLength() const
{
    return static_cast<int>(unitsAt(SendScintilla(SCI_GETSELECTIONEND))) - codeSelectionStart();
}

void CodeEditor::selectCode(int start, int length)
{
    const long anchor = byteAt(start);
    // The sum is formed in the wider type so that a large length can't overflow int; byteAt then
    // cuts it to the end of the text.
    const long caret = byteAt(static_cast<qsizetype>(start) + length);
    // This message takes the caret first and the anchor second, so the caret ends up at the end of
    // the range.
    SendScintilla(SCI_SETSELECTION, static_cast<unsigned long>(caret), anchor);
    SendScintilla(SCI_SCROLLCARET);
}

void CodeEditor::replaceCode(const QString &lfText)
{
    // Read before the text is replaced, because Scintilla moves the selection along with the
    // change.
    const int start = codeSelectionStart();
    const int length = codeSelectionLength();
    const QByteArray bytes = lfText.toUtf8();
    // One step, so that Undo takes back a change made from outside.
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_SETTARGETRANGE, 0ul, SendScintilla(SCI_GETLENGTH));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    SendScintilla(SCI_ENDUNDOACTION);
    // The selection stays where it was, inside the new text.
    const auto size = static_cast<int>(codeSize());
    // With a selection at 10 of length 5 and a new text of 12 units, the start stays 10 and the
    // length shrinks to 2.
    const int kept = std::clamp(start, 0, size);
    selectCode(kept, std::clamp(length, 0, size - kept));
}

qsizetype CodeEditor::crLfOffset(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, codeSize());
    // Lines count from 0 here, so the line number equals the number of line breaks before the
    // position, each worth one extra CR. In "a", LF, "b" the b goes from 2 to 3.
    return position + SendScintilla(SCI_LINEFROMINDEXPOSITION, static_cast<unsigned long>(position),
                                    static_cast<long>(utf16));
}

// The reverse of crLfOffset. The line can't be looked up directly, since the index knows nothing
// of the added CRs, so a binary search finds it. An offset past the end gives the end of the text.
qsizetype CodeEditor::lfPosition(qsizetype crLfOffset) const
{
    if (crLfOffset <= 0)
        return 0;
    const auto lineIndex = [this](long line) {
        return static_cast<qsizetype>(
            SendScintilla(SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line), utf16));
    };
    // The last line whose start, counted with CR LF, is at or before the offset.
    const long lineCount = SendScintilla(SCI_GETLINECOUNT);
    long low = 0;
    long high = lineCount - 1;
    while (low < high) {
        // Rounded up so that low = middle makes progress: with low 0 and high 1, rounding down
        // would pick 0 again and never finish.
        const long middle = (low + high + 1) / 2;
        if (lineIndex(middle) + middle <= crLfOffset)
            low = middle;
        else
            high = middle - 1;
    }
    const qsizetype start = lineIndex(low);
    // Leaves out the line's LF; the last line has none and runs to the end of the text.
    const qsizetype length =
        low + 1 < lineCount ? lineIndex(low + 1) - 1 - start : codeSize() - start;
    // An offset between CR and LF lands before the break: for "a", CR, LF, "b", offset 2 is cut to
    // the line's length 1, while offset 3 gives position 2, the b.
    return start + std::min(crLfOffset - (start + low), length);
}

QString CodeEditor::selectedLfText() const
{
    return textBetween(SendScintilla(SCI_GETSELECTIONSTART), SendScintilla(SCI_GETSELECTIONEND));
}

// A snapshot: later edits or caret moves don't change the returned object. The separators replace
// LF one for one, so the text's length still equals end minus start.
CodeEditor::Cursor CodeEditor::textCursor() const
{
    Cursor cursor;
    cursor.m_text = selectedLfText();
    // As a text document gives a selection: its line breaks as paragraph separators.
    cursor.m_text.replace(u'\n', QChar::ParagraphSeparator);
    cursor.m_start = codeSelectionStart();
    cursor.m_end = cursor.m_start + codeSelectionLength();
    return cursor;
}

int CodeEditor::styleAt(qsizetype position) const
{
    const long byte = byteAt(position);
    // The lexer styles the text as it is drawn; the line asked about is styled now.
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(byte));
    // Styling starts at 0 because the lexer's state at a line depends on the text before it. For
    // the last line, the start of the next one is the end of the text.
    SendScintilla(SCI_COLOURISE, 0ul,
                  SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1)));
    return static_cast<int>(SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(byte)));
}

QColor CodeEditor::styleColor(int style) const
{
    return fromBgr(SendScintilla(SCI_STYLEGETFORE, static_cast<unsigned long>(style)));
}

QColor CodeEditor::styleBackground(int style) const
{
    return fromBgr(SendScintilla(SCI_STYLEGETBACK, static_cast<unsigned long>(style)));
}

int CodeEditor::caretLine() const
{
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    return line + 1;
}

void CodeEditor::goToLine(int line)
{
    // Out of range numbers go to the nearest line, 0 to the first and too large ones to the last;
    // the final subtraction turns the count from 1 into Scintilla's count from 0.
    line = std::clamp(line, 1, std::max(lines(), 1)) - 1;
    setCursorPosition(line, 0);
    ensureLineVisible(line);
    SendScintilla(SCI_SCROLLCARET);
}

// Positions are bytes. On success the target is left on the match, and find and replaceAll depend
// on that when they read or replace it.
bool CodeEditor::search(const QByteArray &what, int flags, long from, long to)
{
    SendScintilla(SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
    SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
    return SendScintilla(SCI_SEARCHINTARGET, static_cast<uintptr_t>(what.size()),
                         what.constData()) >= 0;
}

bool CodeEditor::find(const QString &what, bool matchCase, bool wholeWord)
{
    if (what.isEmpty())
        return false;
    const QByteArray bytes = what.toUtf8();
    const int flags = (matchCase ? SCFIND_MATCHCASE : 0) | (wholeWord ? SCFIND_WHOLEWORD : 0);
    // Starting after the selection makes a repeated call move on rather than find the selected
    // match again.
    const long from = SendScintilla(SCI_GETSELECTIONEND);
    const long end = SendScintilla(SCI_GETLENGTH);
    // The second pass covers the part before the starting point, the present selection included,
    // so a sole match is found again and the answer stays true.
    if (!search(bytes, flags, from, end) && !search(bytes, flags, 0, from))
        return false;
    const long start = SendScintilla(SCI_GETTARGETSTART);
    const long stop = SendScintilla(SCI_GETTARGETEND);
    SendScintilla(SCI_SETSELECTION, static_cast<unsigned long>(stop), start);
    SendScintilla(SCI_SCROLLCARET);
    return true;
}

bool CodeEditor::replaceAndFind(const QString &what, const QString &with, bool matchCase,
                                bool wholeWord)
{
    const QString selected = selectedLfText();
    // If the selection isn't what is sought, nothing is replaced and the call just finds; a second
    // call then replaces that match.
    if (!what.isEmpty() &&
        selected.compare(what, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0) {
        const QByteArray bytes = with.toUtf8();
        SendScintilla(SCI_TARGETFROMSELECTION);
        SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
        // The caret goes behind the inserted text, so the search that follows doesn't start with
        // what was just put in.
        const long after = SendScintilla(SCI_GETTARGETEND);
        SendScintilla(SCI_SETSELECTION, static_cast<unsigned long>(after), after);
    }
    return find(what, matchCase, wholeWord);
}

int CodeEditor::replaceAll(const QString &what, const QString &with, bool matchCase, bool wholeWord)
{
    if (what.isEmpty())
        return 0;
    const QByteArray bytes = what.toUtf8();
    const QByteArray replacement = with.toUtf8();
    const int flags = (matchCase ? SCFIND_MATCHCASE : 0) | (wholeWord ? SCFIND_WHOLEWORD : 0);
    int count = 0;
    long from = 0;
    SendScintilla(SCI_BEGINUNDOACTION);
    // The end is asked for anew in each round, as a replacement of another length moves it.
    while (search(bytes, flags, from, SendScintilla(SCI_GETLENGTH))) {
        SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(replacement.size()),
                      replacement.constData());
        // Going on behind the replacement keeps the loop finite when it contains the search text:
        // replacing "a" by "aa" in "aba" gives "aabaa" and a count of 2.
        from = SendScintilla(SCI_GETTARGETEND);
        ++count;
    }
    SendScintilla(SCI_ENDUNDOACTION);
    return count;
}

bool CodeEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

QByteArray CodeEditor::fromMimeData(const QMimeData *source, bool &rectangular) const
{
    // Pasted as running text even if it was copied as a column.
    rectangular = false;
    return text::toLf(source->text()).toUtf8();
}

QMimeData *CodeEditor::toMimeData(const QByteArray &text, bool rectangular) const
{
    Q_UNUSED(rectangular);
    auto *mime = new QMimeData;
    // Converted to LF first, so that a CR LF already in the text doesn't get a second CR. The
    // caller takes over the new object.
    mime->setText(text::toCrLf(text::toLf(QString::fromUtf8(text))));
    return mime;
}

} // namespace devhost
