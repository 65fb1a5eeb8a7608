// Drawing a form and building pictures of its controls.
#include "formview.h"

#include "devhost/captionlabel.h"
#include "devhost/component.h"
#include "devhost/twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace devhost {

namespace {

// Turns a component's form into a fixed-size widget. rebuild() reads the form's properties, stores
// the client area in m_client and makes child widgets for the controls, while paintEvent() draws
// the frame, title bar, client background and line controls on the view itself. Both place things
// by m_client, so a change to how it is computed moves the widgets and the painted parts together.
// A design or name change signalled by the component discards the children and builds them again.
constexpr int titleHeight = 18;

// A colour of the host: blue * 65536 + green * 256 + red, or a system colour.
QColor hostColor(quint32 value, const QPalette &palette)
{
    // With the top bit clear the red part is the lowest byte: 0x00FF8000 gives red 0, green 128,
    // blue 255.
    if (!(value & 0x80000000u))
        return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                      static_cast<int>((value >> 16) & 0xFF));
    // With the top bit set only the low byte selects: 0x8000000F gives 15, the button colour,
    // which also answers for any number not listed.
    switch (value & 0xFF) {
    case 2:
    case 13:
        return palette.color(QPalette::Highlight);
    case 5:
        return palette.color(QPalette::Base);
    case 7:
    case 8:
        return palette.color(QPalette::Text);
    case 9:
    case 14:
        return palette.color(QPalette::HighlightedText);
    case 12:
    case 16:
        return palette.color(QPalette::Mid);
    case 17:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18:
        return palette.color(QPalette::ButtonText);
    case 20:
        return palette.color(QPalette::Light);
    case 21:
        return palette.color(QPalette::Shadow);
    case 15:
    default:
        return palette.color(QPalette::Button);
    }
}

QFont qtFont(const FontValue &font)
{
    QFont f(font.name);
    // Qt refuses a point size of zero or less, so such a value becomes 8.25.
    f.setPointSizeF(font.size > 0 ? font.size : 8.25);
    // Weights outside 100 to 900 are pulled to the nearer end: 0 becomes 100, while 400 and 700
    // pass unchanged.
    f.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethrough);
    return f;
}

// A caption as shown: the access key marks taken out ("&&" is one "&").
QString shownCaption(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // The mark and the character after it are consumed together: "&File" gives "File", "A
            // && B" gives "A & B", and a lone "&" at the end is dropped.
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                out += u'&';
            ++i;
            if (i < caption.size() && caption[i] != u'&')
                out += caption[i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

// For widgets that would read "&" as an access key.
QString literal(const QString &caption)
{
    // Marks go first, then each "&" that is left is doubled: "&Save && Go" becomes "Save & Go",
    // then "Save && Go", which the widget shows with one "&" and no access key.
    return shownCaption(caption).replace(u'&', QStringLiteral("&&"));
}

// An exception while reading, or a value that is no number, ends as 0. rebuild() counts on this: a
// client size of 0 makes it fall back to Width or Height.
double number(const DesignObject &o, const char *name)
{
    try {
        return o.property(QString::fromLatin1(name)).toDouble();
    } catch (...) {
        return 0;
    }
}

QString text(const DesignObject &o, const char *name)
{
    const QVariant v = o.value(QString::fromLatin1(name));
    return v.isValid() ? v.toString() : QString();
}

// An invalid value reads as 0, so a missing property takes the same path as 0: left alignment, no
// border, unchecked.
int integer(const DesignObject &o, const char *name)
{
    return o.value(QString::fromLatin1(name)).toInt();
}

Qt::Alignment alignment(const DesignObject &o)
{
    switch (integer(o, "Alignment")) {
    case 1:
        return Qt::AlignRight | Qt::AlignTop;
    case 2:
        return Qt::AlignHCenter | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

void paintColors(QWidget *w, const DesignObject &o, bool opaque)
{
    QPalette p = w->palette();
    const QVariant back = o.value(u"BackColor");
    const QVariant fore = o.value(u"ForeColor");
    if (back.isValid()) {
        // System colours are looked up in the widget's unchanged palette, not in p, so a role
        // already replaced here cannot alter the colour found for the next one.
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            p.setColor(role, hostColor(back.value<quint32>(), w->palette()));
    }
    if (fore.isValid())
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(role, hostColor(fore.value<quint32>(), w->palette()));
    w->setPalette(p);
    // Without a back colour, or when the caller passes opaque as false, the background is not
    // filled and what lies behind shows through.
    w->setAutoFillBackground(opaque && back.isValid());
}

} // namespace

FormView::FormView(Component &component, QWidget *parent) : QWidget(parent), m_component(component)
{
    setObjectName(QStringLiteral("FormView"));
    connect(&component, &Component::designChanged, this, &FormView::rebuild);
    connect(&component, &Component::controlChanged, this, &FormView::updateControl);
    connect(&component, &Component::nameChanged, this, &FormView::rebuild);
    rebuild();
}

QRect FormView::clientRect() const
{
    return m_client;
}

void FormView::rebuild()
{
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete child;
    m_widgets.clear();
    const DesignObject *form = m_component.form();
    if (!form)
        return;
    setAccessibleName(tr("Form %1").arg(form->name()));
    const int border = integer(*form, "BorderStyle") == 0 ? 0 : 3;
    const int title = integer(*form, "BorderStyle") == 0 ? 0 : titleHeight;
    // The client area as the file gives it, else the outer size less the frame.
    double clientWidth = number(*form, "ClientWidth");
    double clientHeight = number(*form, "ClientHeight");
    if (clientWidth <= 0)
        clientWidth = number(*form, "Width") - 120;
    if (clientHeight <= 0)
        clientHeight = number(*form, "Height") - 405;
    m_client = QRect(border, border + title, std::max(1, twips::toPixelsX(clientWidth)),
                     std::max(1, twips::toPixelsY(clientHeight)));
    setFixedSize(m_client.width() + 2 * border, m_client.height() + title + 2 * border);
    addControls(*form, this, m_client.topLeft());
    update();
}

void FormView::updateControl(DesignObject *control)
{
    const DesignObject *form = m_component.form();
    if (!form || !control)
        return;
    // A line is painted with the form.
    if (isLine(*control)) {
        update();
        return;
    }
    QWidget *parent = this;
    QPoint origin = m_client.topLeft();
    if (control->parent() != form) {
        parent = m_widgets.value(control->parent());
        origin = QPoint(0, 0);
        if (!parent) {
            rebuild();
            return;
        }
    }
    // The control is drawn afresh, with what it contains, in its place
    // among its siblings: below those that come after it.
    QWidget *below = nullptr;
    bool after = false;
    for (const auto &sibling : control->parent()->children()) {
        if (sibling.get() == control)
            after = true;
        else if (after && (below = m_widgets.value(sibling.get())))
            break;
    }
    delete m_widgets.value(control).data();
    QWidget *w = addControl(*control, parent, origin);
    if (w && below)
        w->stackUnder(below);
}

bool FormView::isLine(const DesignObject &o)
{
    return o.classInfo() && o.classInfo()->property(u"X1");
}

void FormView::addControls(const DesignObject &container, QWidget *parent, QPoint origin)
{
    for (const auto &child : container.children())
        addControl(*child, parent, origin);
}

QWidget *FormView::addControl(const DesignObject &o, QWidget *parent, QPoint origin)
{
    // Lines are painted by the form. FIXME: lines inside a frame or
    // picture box are not drawn yet.
    if (isLine(o))
        return nullptr;
    const QString cls = o.className();
    const QString caption = text(o, "Caption");
    QWidget *w = nullptr;
    if (cls == u"Label") {
        auto *label = new CaptionLabel(shownCaption(caption), parent);
        label->setAlignment(alignment(o));
        if (integer(o, "BorderStyle") == 1)
            label->setFrameShape(QFrame::Box);
        paintColors(label, o, integer(o, "BackStyle") == 1);
        w = label;
    } else if (cls == u"CommandButton") {
        w = new QPushButton(literal(caption), parent);
    } else if (cls == u"TextBox") {
        auto *edit = new QLineEdit(text(o, "Text"), parent);
        edit->setReadOnly(true);
        edit->setFrame(integer(o, "BorderStyle") == 1);
        edit->setAlignment(alignment(o) & Qt::AlignHorizontal_Mask);
        paintColors(edit, o, true);
        w = edit;
    } else if (cls == u"CheckBox") {
        auto *box = new QCheckBox(literal(caption), parent);
        box->setCheckState(static_cast<Qt::CheckState>(std::clamp(integer(o, "Value"), 0, 2)));
        paintColors(box, o, true);
        w = box;
    } else if (cls == u"OptionButton") {
        auto *option = new QRadioButton(literal(caption), parent);
        option->setAutoExclusive(false);
        option->setChecked(o.value(u"Value").toBool());
        paintColors(option, o, true);
        w = option;
    } else if (cls == u"Frame") {
        auto *frame = new QGroupBox(literal(caption), parent);
        paintColors(frame, o, true);
        w = frame;
    } else if (cls == u"PictureBox" || cls == u"Image") {
        auto *picture = new QFrame(parent);
        if (integer(o, "BorderStyle") == 1)
            picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        paintColors(picture, o, cls == u"PictureBox");
        w = picture;
    } else {
        auto *unknown = new QLabel(cls, parent);
        unknown->setTextFormat(Qt::PlainText);
        unknown->setFrameShape(QFrame::Box);
        unknown->setAlignment(Qt::AlignCenter);
        w = unknown;
    }
    w->setObjectName(o.name());
    w->setAccessibleName(o.name());
    if (o.classInfo() && o.classInfo()->property(u"Font"))
        w->setFont(qtFont(o.font()));
    w->setFocusPolicy(Qt::NoFocus);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setGeometry(twips::toPixels(number(o, "Left"), number(o, "Top"), number(o, "Width"),
                                   number(o, "Height"))
                       .translated(origin));
    w->show();
    m_widgets.insert(&o, w);
    if (!o.children().empty())
        addControls(o, w, QPoint(0, 0));
    return w;
}

void FormView::paintEvent(QPaintEvent *)
{
    const DesignObject *form = m_component.form();
    if (!form)
        return;
    QPainter painter(this);
    const QPalette &p = palette();
    // m_client.top() is 0 just for a form without a border, so it doubles as the test for frame
    // and title bar.
    if (m_client.top() > 0) {
        painter.fillRect(rect(), p.color(QPalette::Button));
        painter.setPen(p.color(QPalette::Dark));
        // The outline pen extends one pixel past the rectangle's width and height, so one is taken
        // off to keep the right and bottom edges in view.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // With the client area at y 21 the bar covers rows 3 to 19, leaving row 20 in the frame
        // colour as a gap.
        const QRect bar(m_client.left(), m_client.top() - titleHeight, m_client.width(),
                        titleHeight - 1);
        painter.fillRect(bar, p.color(QPalette::Highlight));
        painter.setPen(p.color(QPalette::HighlightedText));
        painter.drawText(bar.adjusted(4, 0, -4, 0),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         text(*form, "Caption"));
        if (form->value(u"ControlBox").toBool())
            painter.drawText(bar.adjusted(0, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight,
                             form->value(u"MaxButton").toBool() ||
                                     form->value(u"MinButton").toBool()
                                 ? QStringLiteral("_ \u25a1 \u00d7")
                                 : QStringLiteral("\u00d7"));
    }
    painter.fillRect(m_client, hostColor(form->value(u"BackColor").value<quint32>(), p));
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto &child : form->children()) {
        const DesignObject &o = *child;
        // The opposite of the test in addControls(): a direct child is either painted here or made
        // a widget there. Both tests must change together.
        if (!o.classInfo() || !o.classInfo()->property(u"X1"))
            continue;
        const int style = integer(o, "BorderStyle");
        if (style == 0)
            continue;
        QPen pen(hostColor(o.value(u"BorderColor").value<quint32>(), p));
        pen.setWidth(std::max(1, integer(o, "BorderWidth")));
        static const Qt::PenStyle styles[] = {Qt::NoPen,    Qt::SolidLine,   Qt::DashLine,
                                              Qt::DotLine,  Qt::DashDotLine, Qt::DashDotDotLine,
                                              Qt::SolidLine};
        // Style 0 was skipped above, and a number past the table, such as 9, is clamped to 6, a
        // solid line.
        pen.setStyle(styles[std::clamp(style, 0, 6)]);
        painter.setPen(pen);
        const QPoint from(twips::toPixelsX(number(o, "X1")), twips::toPixelsY(number(o, "Y1")));
        const QPoint to(twips::toPixelsX(number(o, "X2")), twips::toPixelsY(number(o, "Y2")));
        // Line ends are relative to the client area as well, so both are shifted by its corner.
        painter.drawLine(from + m_client.topLeft(), to + m_client.topLeft());
    }
}

} // namespace devhost
