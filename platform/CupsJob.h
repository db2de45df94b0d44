#pragma once
// A PDF handed to a CUPS queue through libcups: the job is created on the queue, the file
// sent to it and the scheduler's answer read, with no program of CUPS's own in between.
// libcups is loaded when the first job goes out, not when the program starts.
#include <QString>

namespace plat {

struct CupsJob {
    QString queue;     // the destination's name
    QString title;     // the job's name as the queue lists it
    QString pdf;       // the file to send
    QString media;     // the paper's key ("A4"), or "" for the queue's own
    int copies = 1;
    bool landscape = false;
};

// The library the jobs go through.
inline constexpr const char *kCupsLibrary = "libcups.so.2";

// Loads libcups from another file for the jobs after this call (tests name one that is not
// there); jobs fail with the loader's reason when it can't be loaded.
void UseCupsLibrary(const char *file);

// Submits the job and waits for the queue's answer: "" when it took the job, the
// scheduler's message (cupsLastErrorString) when it did not. Uses only libcups and the
// calling thread's own connection, so it may run on any thread.
QString SubmitToCups(const CupsJob &job);

// SubmitToCups on a thread of its own while this one goes on handling its events (all but
// the user's input, which waits until the job is out), so that a large job leaves the
// windows painted and their timers running.
QString SubmitToCupsWhileResponsive(const CupsJob &job);

} // namespace plat
