// Common dialog properties by name, and the dialogs behind the Show methods.
#include "commondialog.h"

#include "core/vberror.h"
#include "platform/helpviewer.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace zandle::host {

namespace {

constexpr int noFontsError = 24574;
constexpr int helpContext = 1;
constexpr int helpQuit = 2;
constexpr int helpKey = 0x101;
constexpr int helpPartialKey = 0x105;

// A bool passes through, the words true and false are read in any case, and the rest counts as a
// number: "-1" gives true, "0" gives false, and "maybe" raises VbError 380 from
// commonDialogNumber.
bool boolOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return commonDialogNumber(value) != 0;
}

int intOf(const QVariant &value)
{
    const long number = commonDialogNumber(value);
    // Where long has 64 bits, a value such as 3000000000 gets through commonDialogNumber but does
    // not fit an int; it raises overflow instead of being cut.
    if (number < INT_MIN || number > INT_MAX)
        throw VbError(err::overflow);
    return static_cast<int>(number);
}

QColor qColorOf(long vbColor)
{
    const auto bits = static_cast<unsigned long>(vbColor);
    // Red sits in the lowest byte and blue in the third: 0xFF8000 gives red 0, green 128, blue
    // 255. Bits above the third byte are dropped.
    return QColor(static_cast<int>(bits & 0xff), static_cast<int>((bits >> 8) & 0xff),
                  static_cast<int>((bits >> 16) & 0xff));
}

// The inverse of qColorOf: red 0, green 128, blue 255 gives 0xFF8000 again. Alpha is not kept.
long vbColorOf(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace

long commonDialogNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return static_cast<long>(value.toLongLong());
    case QMetaType::Bool:
        // True is -1 in Visual Basic, all bits set, not 1.
        return value.toBool() ? -1 : 0;
    case QMetaType::Double:
    case QMetaType::Float:
        // The cast cuts towards zero without rounding: 2.9 becomes 2 and -2.9 becomes -2.
        return static_cast<long>(value.toDouble());
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    bool ok = false;
    long number = 0;
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        QString digits = text.mid(2);
        // A closing "&" is Visual Basic's mark for a Long literal, so "&HFF&" reads as 255 just
        // like "&HFF".
        if (digits.endsWith(QLatin1Char('&')))
            digits.chop(1);
        const qulonglong bits = digits.toULongLong(&ok, 16);
        // More than 32 bits is refused. A bare "&H" has no digits, fails the conversion and ends
        // in the same error.
        ok = ok && bits <= 0xffffffffULL;
        // "&H" numbers are 32-bit patterns: &HFFFFFFFF is -1.
        number = static_cast<long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
    } else {
        // Decimal texts go through double, so "12.7" is accepted and gives 12. An empty text does
        // not convert and raises the error below.
        const double d = text.toDouble(&ok);
        ok = ok && d >= static_cast<double>(LONG_MIN) && d <= static_cast<double>(LONG_MAX);
        number = ok ? static_cast<long>(d) : 0;
    }
    if (!ok)
        throw VbError(err::invalidPropertyValue);
    return number;
}

QStringList qtNameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are taken in pairs of description and patterns. A last part without a partner is
    // dropped, and an empty filter, which splits into one empty part, gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        // "Pictures|*.bmp;*.gif" becomes "Pictures (*.bmp *.gif)", since Qt separates patterns by
        // blanks. "Text (*.txt)|*.txt" already ends with its suffix and stays as it is, so the
        // patterns are not shown twice.
        const QString suffix = QStringLiteral("(%1)").arg(patterns);
        // Qt reads the patterns from the last parentheses of the text.
        result << (parts[i].trimmed().endsWith(suffix)
                       ? parts[i].trimmed()
                       : QStringLiteral("%1 %2").arg(parts[i].trimmed(), suffix));
    }
    return result;
}

CommonDialog::CommonDialog(QWidget *parent) : m_parent(parent) {}

// Names match in any case. Conversions and range checks run before the member is assigned, so a
// refused value leaves the old one in place. A name added here needs its twin in property().
void CommonDialog::setProperty(const QString &name, const QVariant &value)
{
    const QString key = name.toLower();
    if (key == QLatin1String("dialogtitle"))
        m_dialogTitle = value.toString();
    else if (key == QLatin1String("flags"))
        m_flags = commonDialogNumber(value);
    else if (key == QLatin1String("filter"))
        m_filter = value.toString();
    else if (key == QLatin1String("filterindex"))
        m_filterIndex = intOf(value);
    else if (key == QLatin1String("filename"))
        m_fileName = value.toString();
    else if (key == QLatin1String("initdir"))
        m_initDir = value.toString();
    else if (key == QLatin1String("defaultext"))
        m_defaultExt = value.toString();
    else if (key == QLatin1String("maxfilesize")) {
        const int size = intOf(value);
        if (size < 1 || size > 32767)
            throw VbError(err::invalidPropertyValue);
        m_maxFileSize = size;
    } else if (key == QLatin1String("color"))
        m_color = commonDialogNumber(value);
    else if (key == QLatin1String("fontname"))
        m_fontName = value.toString();
    else if (key == QLatin1String("fontsize")) {
        bool ok = false;
        // Read as a double and not with commonDialogNumber, which would cut a size of 8.25 to 8.
        const double size = value.toString().trimmed().toDouble(&ok);
        if (!ok || size <= 0 || size > 2160)
            throw VbError(err::invalidPropertyValue);
        m_fontSize = size;
    } else if (key == QLatin1String("fontbold"))
        m_fontBold = boolOf(value);
    else if (key == QLatin1String("fontitalic"))
        m_fontItalic = boolOf(value);
    else if (key == QLatin1String("fontunderline"))
        m_fontUnderline = boolOf(value);
    else if (key == QLatin1String("fontstrikethru"))
        m_fontStrikethru = boolOf(value);
    else if (key == QLatin1String("min"))
        m_min = intOf(value);
    else if (key == QLatin1String("max"))
        m_max = intOf(value);
    else if (key == QLatin1String("frompage"))
        m_fromPage = intOf(value);
    else if (key == QLatin1String("topage"))
        m_toPage = intOf(value);
    else if (key == QLatin1String("copies")) {
        const int copies = intOf(value);
        // 0 is accepted and kept; ShowPrinter raises it to 1 when it hands the count to the
        // printer.
        if (copies < 0)
            throw VbError(err::invalidPropertyValue);
        m_copies = copies;
    } else if (key == QLatin1String("printerdefault"))
        m_printerDefault = boolOf(value);
    else if (key == QLatin1String("helpfile"))
        m_helpFile = value.toString();
    else if (key == QLatin1String("helpcommand"))
        m_helpCommand = intOf(value);
    else if (key == QLatin1String("helpcontext"))
        m_helpContext = intOf(value);
    else if (key == QLatin1String("helpkey"))
        m_helpKey = value.toString();
    else if (key == QLatin1String("cancelerror"))
        m_cancelError = boolOf(value);
    else
        throw VbError(err::objectDoesntSupport);
}

QVariant CommonDialog::property(const QString &name) const
{
    const QString key = name.toLower();
    if (key == QLatin1String("dialogtitle"))
        return m_dialogTitle;
    // QVariant has no constructor for long, so the long members are wrapped with fromValue.
    if (key == QLatin1String("flags"))
        return QVariant::fromValue(m_flags);
    if (key == QLatin1String("filter"))
        return m_filter;
    if (key == QLatin1String("filterindex"))
        return m_filterIndex;
    if (key == QLatin1String("filename"))
        return m_fileName;
    if (key == QLatin1String("initdir"))
        return m_initDir;
    if (key == QLatin1String("defaultext"))
        return m_defaultExt;
    if (key == QLatin1String("maxfilesize"))
        return m_maxFileSize;
    if (key == QLatin1String("color"))
        return QVariant::fromValue(m_color);
    if (key == QLatin1String("fontname"))
        return m_fontName;
    if (key == QLatin1String("fontsize"))
        return m_fontSize;
    if (key == QLatin1String("fontbold"))
        return m_fontBold;
    if (key == QLatin1String("fontitalic"))
        return m_fontItalic;
    if (key == QLatin1String("fontunderline"))
        return m_fontUnderline;
    if (key == QLatin1String("fontstrikethru"))
        return m_fontStrikethru;
    if (key == QLatin1String("min"))
        return m_min;
    if (key == QLatin1String("max"))
        return m_max;
    if (key == QLatin1String("frompage"))
        return m_fromPage;
    if (key == QLatin1String("topage"))
        return m_toPage;
    if (key == QLatin1String("copies"))
        return m_copies;
    if (key == QLatin1String("printerdefault"))
        return m_printerDefault;
    if (key == QLatin1String("helpfile"))
        return m_helpFile;
    if (key == QLatin1String("helpcommand"))
        return m_helpCommand;
    if (key == QLatin1String("helpcontext"))
        return m_helpContext;
    if (key == QLatin1String("helpkey"))
        return m_helpKey;
    if (key == QLatin1String("cancelerror"))
        return m_cancelError;
    throw VbError(err::objectDoesntSupport);
}

// Returns normally unless CancelError is set. The Show methods therefore return straight after it,
// before any property is written.
void CommonDialog::cancelled() const
{
    if (m_cancelError)
        throw VbError(err::commonDialogCancel);
}

// Serves ShowOpen and ShowSave. The properties set up the dialog; FileName and FilterIndex are
// written only after it has been accepted.
void CommonDialog::showFileDialog(FileDialog kind)
{
    const bool save = kind == FileDialog::Save;
    QFileDialog dialog(m_parent,
                       !m_dialogTitle.isEmpty() ? m_dialogTitle
                       : save                   ? QStringLiteral("Save As")
                                                : QStringLiteral("Open"),
                       m_initDir);
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The sense is turned round: Qt asks before overwriting by default, while the control asks
        // only when flag 0x2 is set.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(m_flags & 0x2));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Multiple selection is tested first, so with both 0x200 and 0x1000 set several files can
        // be chosen. With neither, a name that does not exist yet is accepted too.
        dialog.setFileMode((m_flags & 0x200)    ? QFileDialog::ExistingFiles
                           : (m_flags & 0x1000) ? QFileDialog::ExistingFile
                                                : QFileDialog::AnyFile);
    }
    const QStringList filters = qtNameFilters(m_filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1: 2 selects filters[1]. With 0 or a number past the end, the
        // dialog keeps its own first choice.
        if (m_filterIndex >= 1 && m_filterIndex <= filters.size())
            dialog.selectNameFilter(filters[m_filterIndex - 1]);
    }
    if (!m_defaultExt.isEmpty())
        dialog.setDefaultSuffix(m_defaultExt);
    if (!m_fileName.isEmpty())
        dialog.selectFile(m_fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return cancelled();
    m_fileName =
        save ? dialog.selectedFiles().constFirst() : dialog.selectedFiles().join(QLatin1Char(' '));
    // Back to counting from 1. Without filters indexOf gives -1, so FilterIndex becomes 0.
    m_filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()) + 1);
}

void CommonDialog::ShowOpen()
{
    showFileDialog(FileDialog::Open);
}

void CommonDialog::ShowSave()
{
    showFileDialog(FileDialog::Save);
}

void CommonDialog::ShowFont()
{
    // Checked before anything is shown: either bit, or both, will do.
    if ((m_flags & 0x3) == 0)
        throw VbError(noFontsError, "No fonts exist.");
    QFont initial(m_fontName.isEmpty()
                      ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()
                      : m_fontName);
    // The font properties are the dialog's starting choice, so calling ShowFont again opens at the
    // font chosen last time.
    initial.setPointSizeF(m_fontSize);
    initial.setBold(m_fontBold);
    initial.setItalic(m_fontItalic);
    initial.setUnderline(m_fontUnderline);
    initial.setStrikeOut(m_fontStrikethru);
    QFontDialog dialog(initial, m_parent);
    if (!m_dialogTitle.isEmpty())
        dialog.setWindowTitle(m_dialogTitle);
    QFontDialog::FontDialogOptions options;
    if (m_flags & 0x4000)
        options |= QFontDialog::MonospacedFonts;
    if (m_flags & 0x20000)
        options |= QFontDialog::ScalableFonts;
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted)
        return cancelled();
    QFont chosen = dialog.selectedFont();
    if ((m_flags & 0x2000) && m_max > 0)
        chosen.setPointSizeF(std::clamp(chosen.pointSizeF(), double(m_min), double(m_max)));
    m_fontName = chosen.family();
    m_fontSize = chosen.pointSizeF();
    m_fontBold = chosen.bold();
    m_fontItalic = chosen.italic();
    // Without flag 0x100 both properties keep their earlier values, even if the user changed the
    // effects in the dialog.
    if (m_flags & 0x100) {
        m_fontUnderline = chosen.underline();
        m_fontStrikethru = chosen.strikeOut();
    }
}

void CommonDialog::ShowColor()
{
    QColorDialog dialog(m_parent);
    // Without flag 0x1 the stored Color is not shown, yet an accepted choice still replaces it.
    if (m_flags & 0x1)
        dialog.setCurrentColor(qColorOf(m_color));
    if (!m_dialogTitle.isEmpty())
        dialog.setWindowTitle(m_dialogTitle);
    if (dialog.exec() != QDialog::Accepted)
        return cancelled();
    m_color = vbColorOf(dialog.selectedColor());
}

void CommonDialog::ShowPrinter()
{
    QPrinter printer;
    printer.setCopyCount(std::max(1, m_copies));
    // A lone bound is completed: FromPage 0 with ToPage 5 gives pages 1 to 5, FromPage 3 with
    // ToPage 0 gives 3 to 3. With both at 0 no range is set.
    if (m_fromPage > 0 || m_toPage > 0)
        printer.setFromTo(std::max(1, m_fromPage), std::max(m_fromPage, m_toPage));
    QPrintDialog dialog(&printer, m_parent);
    if (!m_dialogTitle.isEmpty())
        dialog.setWindowTitle(m_dialogTitle);
    // Starts from the dialog's own options so that those not named below keep Qt's setting.
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    options.setFlag(QAbstractPrintDialog::PrintSelection, (m_flags & 0x1) && !(m_flags & 0x4));
    options.setFlag(QAbstractPrintDialog::PrintPageRange, !(m_flags & 0x8));
    options.setFlag(QAbstractPrintDialog::PrintCollateCopies, true);
    // 0x180000 is 0x80000 and 0x100000 together; either one takes the choice away.
    options.setFlag(QAbstractPrintDialog::PrintToFile, !(m_flags & 0x180000));
    dialog.setOptions(options);
    // Max at 0 means no limits were given. Min is raised to 1, as pages count from 1.
    if (m_max > 0)
        dialog.setMinMax(std::max(1, m_min), m_max);
    if (dialog.exec() != QDialog::Accepted)
        return cancelled();
    // The dialog works on this QPrinter, so the accepted settings are read back from it. The
    // printer is local and ends with the call: only these three values survive, and no printing is
    // done here.
    m_copies = printer.copyCount();
    m_fromPage = printer.fromPage();
    m_toPage = printer.toPage();
}

void CommonDialog::ShowHelp()
{
    switch (m_helpCommand) {
    case helpContext:
        platform::HelpViewer::showHelpTopic(m_helpFile, m_helpContext);
        break;
    case helpQuit:
        platform::HelpViewer::closeHelp();
        break;
    case helpKey:
    // A partial keyword takes the same path as a full one.
    case helpPartialKey:
        platform::HelpViewer::showHelpKey(m_helpFile, m_helpKey);
        break;
    // HelpCommand starts at 0, so a control whose command was never set opens the contents.
    default:
        platform::HelpViewer::showHelpContents(m_helpFile);
        break;
    }
}

} // namespace zandle::host
