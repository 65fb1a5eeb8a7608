// The help viewer: a window that shows the topics of a help file.
#pragma once

#include "core/helpfile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QFileSystemWatcher;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextBrowser;
class QTimer;
class QUrl;

namespace zandle::platform {

// The window in which the program's help is read. It opens a help file at a
// topic by context number, lists every topic of the file to browse, goes back
// and forward through the topics seen, follows the links between topics and
// reads the file again when it changes on disk. The file's text is shown as
// plain text laid out by the viewer itself; nothing in the file is taken as
// markup of the display. A missing file, a missing topic or a file it cannot
// read is told in the window itself, never in a box that would wait for an
// answer, so that opening help never blocks the caller.
//
// There is one viewer for the program: the static entries open it or bring
// the open one forward.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *parent = nullptr);
    ~HelpViewer() override;

    // Opens the viewer at the topic with the context number, or brings the
    // open viewer forward and shows the topic there. Returns at once.
    static HelpViewer *showHelpTopic(const QString &helpFile, int context);
    // The same at the file's table of contents.
    static HelpViewer *showHelpContents(const QString &helpFile);
    // The same at the first topic whose title is the keyword (case aside),
    // else the first whose title holds it.
    static HelpViewer *showHelpKey(const QString &helpFile, const QString &keyword);
    // Closes the viewer if it is open.
    static void closeHelp();
    // The open viewer, or null.
    static HelpViewer *instance();

    // Goes to a topic of a help file in this window (loading the file when it
    // is another one or has changed), without raising the window.
    void openTopic(const QString &helpFile, int context);
    void openContents(const QString &helpFile);
    void openKeyword(const QString &helpFile, const QString &keyword);

    void back();
    void forward();
    void showContents();
    // Reads the help file again and shows the current topic from it.
    void reload();

    QString helpFile() const { return m_path; }
    // The context number of the topic shown, -1 when none is.
    int currentContext() const { return m_current; }
    // The message shown above the topic, empty when there is none.
    QString message() const;

protected:
    // The accessible name follows the title, the topic's name with it.
    void changeEvent(QEvent *event) override;

private:
    struct FileStamp
    {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const FileStamp &) const = default;
    };

    enum class History
    {
        Record,
        Keep
    };

    static HelpViewer *viewer();
    void useFile(const QString &helpFile);
    void load();
    void watch();
    FileStamp stampNow() const;
    void fillTopicList();
    void goTo(int context, History history);
    void record(int context);
    void display(const help::Topic &topic);
    void showFileError();
    void setMessage(const QString &text);
    void updateButtons();
    void topicChosen(QListWidgetItem *item);
    void linkActivated(const QUrl &url);
    void bringForward();

    QPushButton *cmdContents;
    QPushButton *cmdBack;
    QPushButton *cmdForward;
    QLabel *lblMessage;
    QLabel *lblTopics;
    QListWidget *lstTopics;
    QTextBrowser *txtTopic;

    QString m_path;
    std::optional<help::HelpFile> m_file;
    help::HelpError m_error;
    FileStamp m_stamp;
    int m_current = -1;
    int m_wanted = -1; // the context asked for last, shown or not
    QList<int> m_history;
    qsizetype m_historyPos = -1;
    QFileSystemWatcher *m_watcher;
    QTimer *m_reloadTimer;
    bool m_fileChanged = false;
};

} // namespace zandle::platform
