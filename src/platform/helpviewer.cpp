// The help viewer window and its one instance.
#include "platform/helpviewer.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace zandle::platform {

namespace {

const QString viewerTitle = QStringLiteral("Zandle Help");
// Written by display into each link's address and checked by linkActivated, so both must use this
// constant. QUrl turns schemes into lower case, so it has to stay lower case to compare equal.
const QString topicScheme = QStringLiteral("topic");

// The QPointer turns null by itself once the window is destroyed, so a viewer that has been closed
// and deleted leaves no dangling pointer here. Being a local static, it is set up on first use.
QPointer<HelpViewer> &theViewer()
{
    static QPointer<HelpViewer> viewer;
    return viewer;
}

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

HelpViewer::HelpViewer(QWidget *parent)
    : QWidget(parent, Qt::Window), cmdContents(new QPushButton(tr("&Contents"), this)),
      cmdBack(new QPushButton(tr("&Back"), this)),
      cmdForward(new QPushButton(tr("&Forward"), this)), lblMessage(new QLabel(this)),
      lblTopics(new QLabel(tr("&Topics"), this)), lstTopics(new QListWidget(this)),
      txtTopic(new QTextBrowser(this)), m_watcher(new QFileSystemWatcher(this)),
      m_reloadTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(viewerTitle);
    setAccessibleName(windowTitle());

    cmdContents->setObjectName(QStringLiteral("cmdContents"));
    cmdContents->setAccessibleName(tr("Contents"));
    cmdContents->setAccessibleDescription(tr("Show the table of contents"));
    cmdContents->setToolTip(tr("Show the table of contents"));
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdBack->setAccessibleName(tr("Back"));
    cmdBack->setAccessibleDescription(tr("Go back to the topic shown before (Alt+Left)"));
    cmdBack->setToolTip(tr("Go back to the topic shown before (Alt+Left)"));
    cmdForward->setObjectName(QStringLiteral("cmdForward"));
    cmdForward->setAccessibleName(tr("Forward"));
    cmdForward->setAccessibleDescription(tr("Go forward again (Alt+Right)"));
    cmdForward->setToolTip(tr("Go forward again (Alt+Right)"));

    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAccessibleName(tr("Message"));
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setWordWrap(true);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lblMessage->setFrameShape(QFrame::StyledPanel);
    lblMessage->setMargin(6);
    lblMessage->setAutoFillBackground(true);
    lblMessage->setBackgroundRole(QPalette::ToolTipBase);
    lblMessage->setForegroundRole(QPalette::ToolTipText);
    lblMessage->hide();

    lblTopics->setObjectName(QStringLiteral("lblTopics"));
    lblTopics->setTextFormat(Qt::PlainText);
    lblTopics->setBuddy(lstTopics);
    lstTopics->setObjectName(QStringLiteral("lstTopics"));
    lstTopics->setAccessibleName(tr("Topics"));
    lstTopics->setAccessibleDescription(tr("Every topic of the help file"));

    txtTopic->setObjectName(QStringLiteral("txtTopic"));
    txtTopic->setAccessibleName(tr("Topic text"));
    txtTopic->setOpenLinks(false);
    txtTopic->setOpenExternalLinks(false);
    txtTopic->setUndoRedoEnabled(false);
    txtTopic->document()->setDocumentMargin(12);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdContents);
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdForward);
    buttons->addStretch(1);

    auto *listPane = new QWidget(this);
    auto *listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(lblTopics);
    listLayout->addWidget(lstTopics);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(listPane);
    splitter->addWidget(txtTopic);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({210, 510});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(lblMessage);
    layout->addWidget(splitter, 1);

    setTabOrder(cmdContents, cmdBack);
    setTabOrder(cmdBack, cmdForward);
    setTabOrder(cmdForward, lstTopics);
    setTabOrder(lstTopics, txtTopic);

    connect(cmdContents, &QPushButton::clicked, this, &HelpViewer::showContents);
    connect(cmdBack, &QPushButton::clicked, this, &HelpViewer::back);
    connect(cmdForward, &QPushButton::clicked, this, &HelpViewer::forward);
    connect(lstTopics, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item) { topicChosen(item); });
    connect(lstTopics, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        topicChosen(item);
        txtTopic->setFocus();
    });
    connect(txtTopic, &QTextBrowser::anchorClicked, this, &HelpViewer::linkActivated);

    auto *backKey = new QShortcut(QKeySequence::Back, this);
    connect(backKey, &QShortcut::activated, this, &HelpViewer::back);
    auto *forwardKey = new QShortcut(QKeySequence::Forward, this);
    connect(forwardKey, &QShortcut::activated, this, &HelpViewer::forward);
    auto *closeKey = new QShortcut(QKeySequence::Close, this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    auto *escapeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escapeKey, &QShortcut::activated, this, &QWidget::close);

    // Editors save in bursts (write, rename, touch): read the file once the
    // burst is over.
    m_reloadTimer->setSingleShot(true);
    m_reloadTimer->setInterval(150);
    connect(m_reloadTimer, &QTimer::timeout, this, [this] {
        if (m_fileChanged || stampNow() != m_stamp)
            reload();
        m_fileChanged = false;
    });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        m_fileChanged = true;
        m_reloadTimer->start();
    });
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
            [this] { m_reloadTimer->start(); });

    resize(760, 540);
    updateButtons();
}

HelpViewer::~HelpViewer() = default;

// Returns null when there is no viewer; unlike viewer(), it does not create one.
HelpViewer *HelpViewer::instance()
{
    return theViewer().data();
}

// Creates the window on demand without showing it. The window has no parent and deletes itself on
// close, so callers must not keep the pointer beyond that.
HelpViewer *HelpViewer::viewer()
{
    QPointer<HelpViewer> &viewer = theViewer();
    if (!viewer) {
        viewer = new HelpViewer;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    return viewer.data();
}

// The topic is opened before the window is shown, so a new window first appears with its content
// in place. The other two show functions keep the same order.
HelpViewer *HelpViewer::showHelpTopic(const QString &helpFile, int context)
{
    HelpViewer *shown = viewer();
    shown->openTopic(helpFile, context);
    shown->bringForward();
    return shown;
}

HelpViewer *HelpViewer::showHelpContents(const QString &helpFile)
{
    HelpViewer *shown = viewer();
    shown->openContents(helpFile);
    shown->bringForward();
    return shown;
}

HelpViewer *HelpViewer::showHelpKey(const QString &helpFile, const QString &keyword)
{
    HelpViewer *shown = viewer();
    shown->openKeyword(helpFile, keyword);
    shown->bringForward();
    return shown;
}

void HelpViewer::closeHelp()
{
    if (HelpViewer *open = instance())
        open->close();
}

void HelpViewer::bringForward()
{
    // Clears just the minimized flag, so a maximized window comes back maximized.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void HelpViewer::openTopic(const QString &helpFile, int context)
{
    useFile(helpFile);
    goTo(context, History::Record);
}

// Goes through showContents, which reports a file that failed to load.
void HelpViewer::openContents(const QString &helpFile)
{
    useFile(helpFile);
    showContents();
}

// Looks for a title equal to the keyword first, then for the first title containing it, both
// ignoring case. With the titles "Printing" and "Print", the keyword "print" finds "Print"
// although "Printing" comes earlier.
void HelpViewer::openKeyword(const QString &helpFile, const QString &keyword)
{
    useFile(helpFile);
    if (!m_file) {
        showFileError();
        return;
    }
    const QString key = keyword.trimmed();
    const help::Topic *found = nullptr;
    for (const help::Topic &topic : m_file->topics()) {
        if (topic.title.compare(key, Qt::CaseInsensitive) == 0) {
            found = &topic;
            break;
        }
    }
    // Every title contains the empty string, so a blank keyword would match the first topic here.
    if (!found && !key.isEmpty()) {
        for (const help::Topic &topic : m_file->topics()) {
            if (topic.title.contains(key, Qt::CaseInsensitive)) {
                found = &topic;
                break;
            }
        }
    }
    if (found) {
        goTo(found->context, History::Record);
        return;
    }
    goTo(m_file->contentsContext(), History::Record);
    // Must follow goTo, which sets the message itself and would wipe this one.
    setMessage(tr("No topic of this help file matches the keyword \"%1\".").arg(keyword));
}

// Makes helpFile the current file and reads it when the path is new, the last load failed or the
// stamp on disk has changed. Otherwise the loaded topics are kept.
void HelpViewer::useFile(const QString &helpFile)
{
    // Made absolute so that a relative and a full path to the same file compare equal and keep the
    // history.
    const QString path = helpFile.isEmpty() ? QString() : QFileInfo(helpFile).absoluteFilePath();
    if (path != m_path || !m_file) {
        // Context numbers belong to one file, so history and position mean nothing in another. A
        // retry of the same path keeps them.
        if (path != m_path) {
            m_history.clear();
            m_historyPos = -1;
            m_current = -1;
            m_wanted = -1;
        }
        m_path = path;
        load();
    } else if (stampNow() != m_stamp) {
        load();
    }
}

// A missing file gives the default stamp, so appearing and vanishing both count as a change.
HelpViewer::FileStamp HelpViewer::stampNow() const
{
    const QFileInfo info(m_path);
    if (m_path.isEmpty() || !info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}

// Replaces m_file, so pointers to topics of the former file must not be used after it. On failure
// m_file is empty and m_error holds the reason for showFileError. It does not touch the shown
// text; callers go on to goTo or showFileError.
void HelpViewer::load()
{
    // Taken before reading: if the file changes during the load, the stamp is already out of date
    // and the next comparison reloads it.
    m_stamp = stampNow();
    m_error = {};
    m_file = help::HelpFile::load(m_path, &m_error);
    watch();
    fillTopicList();
}

// Run after each load, because the system watcher drops a file that is deleted or renamed, and the
// new file of that name has to be added again.
void HelpViewer::watch()
{
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    if (m_path.isEmpty())
        return;
    // The folder too: a file replaced by renaming, or one that appears only
    // later, is seen through it.
    const QFileInfo info(m_path);
    if (info.exists())
        m_watcher->addPath(m_path);
    if (info.absoluteDir().exists())
        m_watcher->addPath(info.absolutePath());
}

void HelpViewer::reload()
{
    load();
    // The topic asked for last, which the changed file may now have.
    if (m_file && m_wanted < 0)
        m_wanted = m_file->contentsContext();
    // Keep, so that saving the help file adds no history entries. Without a file this shows the
    // error, and m_wanted survives for the next reload.
    goTo(m_wanted, History::Keep);
}

void HelpViewer::fillTopicList()
{
    // Keeps the refill from reaching topicChosen, which would navigate and record history.
    const QSignalBlocker blocker(lstTopics);
    lstTopics->clear();
    if (!m_file)
        return;
    for (const help::Topic &topic : m_file->topics()) {
        auto *item = new QListWidgetItem(topic.title, lstTopics);
        // The context number is stored with the row; topicChosen reads it to navigate and display
        // to find the row to select.
        item->setData(Qt::UserRole, topic.context);
        item->setToolTip(tr("Topic %1").arg(topic.context));
    }
}

// The common path to a topic. If the context is missing it falls back to the contents topic with a
// note, and if that is missing too it empties the view. History::Record adds the topic to the
// history; History::Keep leaves the list alone, for back, forward and reload.
void HelpViewer::goTo(int context, History history)
{
    // Holds what was asked for, while m_current holds what is shown. If topic 12 is missing, the
    // contents appear but m_wanted stays 12, so a reload shows topic 12 once the file has it.
    m_wanted = context;
    if (!m_file) {
        showFileError();
        return;
    }
    const help::Topic *topic = m_file->topic(context);
    QString note;
    if (!topic) {
        // The contents stay in reach below the message.
        note = m_file->topics().isEmpty()
                   ? tr("The help file \"%1\" has no topics.").arg(shownPath(m_path))
                   : tr("Topic %1 is not in the help file \"%2\".")
                         .arg(context)
                         .arg(shownPath(m_path));
        topic = m_file->topic(m_file->contentsContext());
    }
    if (topic) {
        // Records the topic really shown, so a fallback enters the history as the contents and not
        // as the missing number.
        if (history == History::Record)
            record(topic->context);
        display(*topic);
    } else {
        m_current = -1;
        txtTopic->clear();
        setWindowTitle(viewerTitle);
    }
    // Also called with an empty note, which hides the message of an earlier step.
    setMessage(note);
    updateButtons();
}

// Drops the entries ahead of the position, then appends. With history 1, 5, 9 at position 0,
// recording 7 leaves 1, 7 at position 1. Repeating the current entry changes nothing, so the way
// forward survives.
void HelpViewer::record(int context)
{
    if (m_historyPos >= 0 && m_history.at(m_historyPos) == context)
        return;
    m_history.resize(m_historyPos + 1);
    m_history.append(context);
    m_historyPos = m_history.size() - 1;
}

void HelpViewer::display(const help::Topic &topic)
{
    m_current = topic.context;
    setWindowTitle(QStringLiteral("%1 - %2").arg(viewerTitle, topic.title));

    {
        // setCurrentRow would otherwise emit currentItemChanged, and topicChosen would call goTo
        // again from inside this call.
        const QSignalBlocker blocker(lstTopics);
        for (int row = 0; row < lstTopics->count(); ++row) {
            if (lstTopics->item(row)->data(Qt::UserRole).toInt() == topic.context) {
                lstTopics->setCurrentRow(row);
                lstTopics->scrollToItem(lstTopics->item(row));
                break;
            }
        }
    }

    // The document is built piece by piece; the file's text goes in only as
    // text, so nothing in it can act as markup.
    QTextDocument *doc = txtTopic->document();
    doc->clear();
    QTextCursor cursor(doc);

    const QFont base = txtTopic->font();
    // A font sized in pixels reports a point size of -1, which would spoil the heading sizes; 10
    // stands in. At 10 points a heading gets 11.5 and the title 15.
    const qreal points = base.pointSizeF() > 0 ? base.pointSizeF() : 10.0;
    QTextCharFormat plain;
    plain.setFont(base);
    // Sets no font, so that merging it into the surrounding format keeps the size and weight of a
    // heading or paragraph.
    QTextCharFormat link;
    link.setAnchor(true);
    link.setForeground(palette().link());
    link.setFontUnderline(true);
    QTextCharFormat code = plain;
    code.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QTextCharFormat heading = plain;
    heading.setFontWeight(QFont::Bold);
    heading.setFontPointSize(points * 1.15);
    QTextCharFormat title = heading;
    title.setFontPointSize(points * 1.5);

    QTextBlockFormat titleBlock;
    titleBlock.setBottomMargin(10);
    // A cleared document still has one empty block. The title formats and fills that one;
    // insertBlock would leave a blank line above it.
    cursor.setBlockFormat(titleBlock);
    cursor.insertText(topic.title, title);

    auto insertSpans = [&](const help::Block &block, const QTextCharFormat &text) {
        for (const help::Span &span : block.spans) {
            if (span.isLink()) {
                QTextCharFormat format = text;
                format.merge(link);
                // A link to context 12 becomes "topic:12", the form linkActivated takes apart.
                format.setAnchorHref(QStringLiteral("%1:%2").arg(topicScheme).arg(span.target));
                cursor.insertText(span.text, format);
            } else {
                cursor.insertText(span.text, text);
            }
        }
    };

    for (const help::Block &block : topic.blocks) {
        QTextBlockFormat format;
        format.setBottomMargin(6);
        switch (block.kind) {
        case help::BlockKind::Paragraph:
            cursor.insertBlock(format, plain);
            insertSpans(block, plain);
            break;
        case help::BlockKind::Heading:
            format.setTopMargin(8);
            cursor.insertBlock(format, heading);
            insertSpans(block, heading);
            break;
        case help::BlockKind::Bullet:
        case help::BlockKind::Numbered: {
            // A hanging mark: the text of every line starts at the tab.
            format.setLeftMargin(30);
            // The negative indent pulls back the first line alone: the mark starts at 30 - 22 = 8,
            // and wrapped lines start at 30.
            format.setTextIndent(-22);
            format.setTabPositions({QTextOption::Tab(22, QTextOption::LeftTab)});
            format.setBottomMargin(3);
            cursor.insertBlock(format, plain);
            const QString mark = block.kind == help::BlockKind::Bullet
                                     ? QStringLiteral("\u2022\t")
                                     : block.number + QStringLiteral(".\t");
            cursor.insertText(mark, plain);
            insertSpans(block, plain);
            break;
        }
        case help::BlockKind::Code: {
            // Each line becomes a block of its own. An empty code block still gives one empty
            // line, as split returns one empty string.
            const QStringList lines = block.text().split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                QTextBlockFormat line;
                line.setLeftMargin(16);
                line.setNonBreakableLines(true);
                line.setBackground(palette().alternateBase());
                // Only the last line gets the gap below, so the shaded background runs on between
                // lines: three lines get 0, 0 and 6.
                line.setBottomMargin(i + 1 == lines.size() ? 6 : 0);
                cursor.insertBlock(line, code);
                cursor.insertText(lines.at(i), code);
            }
            break;
        }
        }
    }
    // Puts the browser's own cursor at the top, so a new topic is shown from its beginning.
    txtTopic->moveCursor(QTextCursor::Start);
}

// Leaves m_wanted and the history alone, so that a reload can return to the topic once the file
// can be read.
void HelpViewer::showFileError()
{
    m_current = -1;
    txtTopic->clear();
    setWindowTitle(viewerTitle);
    QString text;
    if (m_path.isEmpty())
        text = tr("No help file was named.");
    else if (m_error.kind == help::HelpError::Kind::FileNotFound)
        text = tr("The help file \"%1\" was not found.").arg(shownPath(m_path));
    else
        text =
            tr("The help file \"%1\" cannot be shown.\n%2").arg(shownPath(m_path), m_error.message);
    setMessage(text);
    updateButtons();
}

// An empty text hides the label, so it takes no room in the layout.
void HelpViewer::setMessage(const QString &text)
{
    lblMessage->setText(text);
    lblMessage->setVisible(!text.isEmpty());
    lblMessage->setAccessibleDescription(text);
}

QString HelpViewer::message() const
{
    return lblMessage->text();
}

// Must run after a change of file or history position; goTo and showFileError both end with it.
// With three entries at position 2, Back is enabled and Forward is not, since 2 + 1 is not below
// 3.
void HelpViewer::updateButtons()
{
    const bool usable = m_file.has_value();
    cmdContents->setEnabled(usable && m_file->contentsContext() >= 0);
    cmdBack->setEnabled(usable && m_historyPos > 0);
    cmdForward->setEnabled(usable && m_historyPos >= 0 && m_historyPos + 1 < m_history.size());
}

void HelpViewer::back()
{
    // The shortcut calls this even while the button is disabled, so the limits are checked here
    // too.
    if (!m_file || m_historyPos <= 0)
        return;
    --m_historyPos;
    // The position has already moved; recording here would cut off the entries that Forward needs.
    goTo(m_history.at(m_historyPos), History::Keep);
}

void HelpViewer::forward()
{
    // Covers an empty history as well: position -1 gives 0 >= 0.
    if (!m_file || m_historyPos + 1 >= m_history.size())
        return;
    ++m_historyPos;
    goTo(m_history.at(m_historyPos), History::Keep);
}

void HelpViewer::showContents()
{
    if (!m_file) {
        showFileError();
        return;
    }
    goTo(m_file->contentsContext(), History::Record);
}

void HelpViewer::topicChosen(QListWidgetItem *item)
{
    // The list passes null when it no longer has a current item.
    if (item)
        goTo(item->data(Qt::UserRole).toInt(), History::Record);
}

void HelpViewer::linkActivated(const QUrl &url)
{
    // Links with another scheme do nothing.
    if (url.scheme() != topicScheme)
        return;
    bool ok = false;
    // For "topic:12" the path is "12". A path that is not a number is ignored; a number the file
    // lacks is left to goTo, which shows the contents with a note.
    const int context = url.path().toInt(&ok);
    if (ok)
        goTo(context, History::Record);
}

void HelpViewer::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowTitleChange)
        setAccessibleName(windowTitle());
    QWidget::changeEvent(event);
}

} // namespace zandle::platform
