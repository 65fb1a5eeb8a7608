// Taking the store's lock with a bounded wait and reading and renewing its stamp.
#include "store_lock.h"

#include "core/regularfile.h"
#include "core/vberror.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <string>
#include <thread>

namespace zandle::libraries {

namespace {

// The stamp is one short line; anything longer is no stamp of ours.
constexpr std::size_t stampLimit = 64;
constexpr std::chrono::milliseconds pollInterval{10};

bool cannotBeMade(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT;
}

} // namespace

StoreLock::StoreLock(const std::filesystem::path &folder, Mode mode, std::chrono::milliseconds wait,
                     StoreFiles &files)
    : m_file(folder / fileName), m_files(files)
{
    m_fd = m_files.open(m_file, O_RDWR | O_CREAT);
    if (m_fd < 0 && mode == Mode::Shared) {
        const int error = errno;
        // A store that can only be read is read without the lock.
        if (cannotBeMade(error)) {
            m_fd = m_files.open(m_file, O_RDONLY);
            if (m_fd < 0)
                return;
        } else {
            failWith(m_file, error);
        }
    } else if (m_fd < 0) {
        failWith(m_file, errno);
    }

    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (m_files.flock(m_fd, operation) == 0)
            break;
        const int error = errno;
        if (error != EWOULDBLOCK && error != EINTR) {
            m_files.close(m_fd);
            m_fd = -1;
            failWith(m_file, error);
        }
        if (std::chrono::steady_clock::now() >= until) {
            m_files.close(m_fd);
            m_fd = -1;
            const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait).count();
            throw VbError(err::permissionDenied,
                          "The snippet store " + (folder / "code.dat").string() +
                              " is in use by another program and was still busy after " +
                              std::to_string(seconds) + (seconds == 1 ? " second" : " seconds") +
                              ". Try again in a moment.");
        }
        std::this_thread::sleep_for(pollInterval);
    }

    std::string bytes(stampLimit, '\0');
    const ssize_t n = m_files.pread(m_fd, bytes.data(), bytes.size(), 0);
    if (n > 0 && static_cast<std::size_t>(n) < stampLimit)
        m_stamp = QString::fromLatin1(bytes.data(), n).trimmed();
}

StoreLock::~StoreLock()
{
    // Closing the file lets the lock go.
    if (m_fd >= 0)
        m_files.close(m_fd);
}

void StoreLock::renewStamp()
{
    const QString stamp =
        QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0');
    const std::string bytes = stamp.toStdString() + '\n';
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = m_files.pwrite(m_fd, bytes.data() + done, bytes.size() - done,
                                         static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            failWith(m_file, n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    if (m_files.ftruncate(m_fd, static_cast<off_t>(bytes.size())) != 0)
        failWith(m_file, errno);
    m_stamp = stamp;
}

} // namespace zandle::libraries
