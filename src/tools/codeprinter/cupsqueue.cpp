// The default print queue through libcups, on connections of our own whose
// every wait ends with the bound.
#include "cupsqueue.h"

#include "core/vberror.h"

#include <cups/cups.h>
// The queue's description (PPD) is where the scheduler keeps the default
// page and its printable area as the printer dialogs use them; libcups marks
// its reader as going away, and it is still the one there is.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace zandle::tools::cups {

namespace {

// How often a wait on the scheduler looks at the bound.
constexpr double lookAgainSeconds = 0.25;

[[noreturn]] void printerFailed(const std::string &what)
{
    throw VbError(err::printerError, "Printer error: " + what);
}

// libcups asks this whenever a wait has lasted lookAgainSeconds: 1 waits on.
int keepWaiting(http_t *, void *data)
{
    return static_cast<const Bound *>(data)->over() ? 0 : 1;
}

struct HttpClose
{
    void operator()(http_t *http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct IppDelete
{
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

void throwIfOver(const Bound &bound)
{
    if (bound.over())
        throw TimedOut{};
}

std::string lastError()
{
    const char *text = cupsLastErrorString();
    return text && *text ? text : "the scheduler gave no reason";
}

Connection connect(Bound &bound)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(bound.deadline - Clock::now());
    throwIfOver(bound);
    const char *server = cupsServer();
    Connection http(httpConnect2(server, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                 static_cast<int>(std::max<long long>(1, left.count())), nullptr));
    if (!http) {
        const int error = errno;
        throwIfOver(bound);
        printerFailed(std::string("the print scheduler ") + server +
                      " cannot be reached: " + std::strerror(error));
    }
    httpSetTimeout(http.get(), lookAgainSeconds, keepWaiting, &bound);
    return http;
}

std::string stringOf(ipp_t *response, const char *name, ipp_tag_t tag)
{
    ipp_attribute_t *attribute = ippFindAttribute(response, name, tag);
    const char *text = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
    return text ? text : "";
}

// The keywords of a reasons attribute, "none" left out, joined by ", ".
std::string keywordsOf(ipp_t *response, const char *name)
{
    std::string joined;
    ipp_attribute_t *attribute = ippFindAttribute(response, name, IPP_TAG_KEYWORD);
    for (int i = 0; attribute && i < ippGetCount(attribute); ++i) {
        const char *keyword = ippGetString(attribute, i, nullptr);
        if (!keyword || std::strcmp(keyword, "none") == 0)
            continue;
        if (!joined.empty())
            joined += ", ";
        joined += keyword;
    }
    return joined;
}

void addReason(std::string &reasons, const std::string &reason)
{
    if (reason.empty() || reasons.find(reason) != std::string::npos)
        return;
    if (!reasons.empty())
        reasons += "; ";
    reasons += reason;
}

std::string uriOf(const char *resourceFormat, const std::string &value)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     resourceFormat, value.c_str());
    return uri;
}

// An IPP request with its target and the user; the answer, or VbError 482
// with the scheduler's words, or TimedOut.
Ipp ask(http_t *http, ipp_op_t operation, const char *target, const std::string &uri,
        std::vector<const char *> wanted, Bound &bound, ipp_status_t *status = nullptr)
{
    ipp_t *request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, target, nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(wanted.size()), nullptr, wanted.data());
    Ipp response(cupsDoRequest(http, request, "/"));
    throwIfOver(bound);
    const ipp_status_t got = cupsLastError();
    if (status)
        *status = got;
    if (!response || got > IPP_STATUS_OK_EVENTS_COMPLETE)
        return nullptr;
    return response;
}

// The default page of the queue's description, as the printer dialogs take
// it: the marked PageSize choice and its imageable area.
PageSetup pageOf(http_t *http, const cups_dest_t &dest, Bound &bound)
{
    PageSetup page;
    char file[1024] = "";
    time_t modified = 0;
    const http_status_t status = cupsGetPPD3(http, dest.name, &modified, file, sizeof file);
    throwIfOver(bound);
    if (status != HTTP_STATUS_OK)
        return page;
    if (ppd_file_t *ppd = ppdOpenFile(file)) {
        ppdMarkDefaults(ppd);
        cupsMarkOptions(ppd, dest.num_options, dest.options);
        const ppd_choice_t *choice = ppdFindMarkedChoice(ppd, "PageSize");
        if (const ppd_size_t *size = choice ? ppdPageSize(ppd, choice->choice) : nullptr) {
            page.key = size->name;
            page.name = choice->text;
            page.width = size->width;
            page.height = size->length;
            page.left = size->left;
            page.top = size->length - size->top;
            page.right = size->width - size->right;
            page.bottom = size->bottom;
        }
        ppdClose(ppd);
    }
    ::unlink(file);
    return page;
}

} // namespace

Destination findDefault(Bound &bound)
{
    Connection http = connect(bound);
    cups_dest_t *dest = cupsGetNamedDest(http.get(), nullptr, nullptr);
    if (bound.over()) {
        if (dest)
            cupsFreeDests(1, dest);
        throw TimedOut{};
    }
    if (!dest)
        printerFailed("there is no default printer");
    std::unique_ptr<cups_dest_t, void (*)(cups_dest_t *)> owned(
        dest, [](cups_dest_t *d) { cupsFreeDests(1, d); });
    Destination found;
    found.name = dest->name;
    found.page = pageOf(http.get(), *dest, bound);
    return found;
}

int submit(const std::string &queue, const std::string &pdfFile, const std::string &title,
           Bound &bound)
{
    std::ifstream in(pdfFile, std::ios::binary);
    if (!in)
        printerFailed("the printed pages cannot be read back");
    Connection http = connect(bound);
    const int job = cupsCreateJob(http.get(), queue.c_str(), title.c_str(), 0, nullptr);
    throwIfOver(bound);
    if (job <= 0) {
        std::string reasons = lastError();
        // A queue that refuses jobs keeps the reason it was given.
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
            if (Ipp printer = ask(http.get(), IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri",
                                  uriOf("/printers/%s", queue), {"printer-state-message"}, bound))
                addReason(reasons, stringOf(printer.get(), "printer-state-message", IPP_TAG_TEXT));
        }
        printerFailed("the printer refused the job: " + reasons);
    }
    if (cupsStartDocument(http.get(), queue.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE) {
        throwIfOver(bound);
        printerFailed("the printer refused the document: " + lastError());
    }
    std::vector<char> buffer(64 * 1024);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<size_t>(in.gcount());
        if (got > 0 &&
            cupsWriteRequestData(http.get(), buffer.data(), got) != HTTP_STATUS_CONTINUE) {
            throwIfOver(bound);
            printerFailed("the printer did not take the document: " + lastError());
        }
    }
    const ipp_status_t finished = cupsFinishDocument(http.get(), queue.c_str());
    throwIfOver(bound);
    if (finished > IPP_STATUS_OK_EVENTS_COMPLETE)
        printerFailed("the printer did not take the document: " + lastError());
    return job;
}

JobState jobState(const std::string &queue, int job, Bound &bound)
{
    Connection http = connect(bound);
    ipp_status_t status = IPP_STATUS_OK;
    Ipp response = ask(
        http.get(), IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uriOf("/jobs/%s", std::to_string(job)),
        {"job-state", "job-state-reasons", "job-printer-state-message"}, bound, &status);
    JobState state;
    if (!response) {
        if (status == IPP_STATUS_ERROR_NOT_FOUND) {
            state.kind = JobState::Kind::Lost;
            state.how = "unknown to the scheduler";
            state.reasons = lastError();
            return state;
        }
        printerFailed("the state of the job cannot be learnt: " + lastError());
    }
    const int jobState =
        ippGetInteger(ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM), 0);
    addReason(state.reasons, keywordsOf(response.get(), "job-state-reasons"));
    addReason(state.reasons, stringOf(response.get(), "job-printer-state-message", IPP_TAG_TEXT));
    switch (jobState) {
    case IPP_JSTATE_COMPLETED:
        state.kind = JobState::Kind::Printed;
        return state;
    case IPP_JSTATE_HELD:
    case IPP_JSTATE_STOPPED:
        state.kind = JobState::Kind::Held;
        return state;
    case IPP_JSTATE_CANCELED:
        state.kind = JobState::Kind::Lost;
        state.how = "cancelled";
        return state;
    case IPP_JSTATE_ABORTED:
        state.kind = JobState::Kind::Lost;
        state.how = "aborted";
        return state;
    case IPP_JSTATE_PROCESSING:
        state.kind = JobState::Kind::Printing;
        return state;
    default:
        break;
    }
    // Pending: in line, or on a printer that is stopped and will not print it.
    state.kind = JobState::Kind::Waiting;
    Ipp printer =
        ask(http.get(), IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", uriOf("/printers/%s", queue),
            {"printer-state", "printer-state-reasons", "printer-state-message"}, bound);
    if (printer && ippGetInteger(ippFindAttribute(printer.get(), "printer-state", IPP_TAG_ENUM),
                                 0) == IPP_PSTATE_STOPPED) {
        state.kind = JobState::Kind::Held;
        addReason(state.reasons, keywordsOf(printer.get(), "printer-state-reasons"));
        addReason(state.reasons, stringOf(printer.get(), "printer-state-message", IPP_TAG_TEXT));
    }
    return state;
}

} // namespace zandle::tools::cups

#pragma GCC diagnostic pop
