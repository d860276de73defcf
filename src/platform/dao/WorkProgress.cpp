// The engine's long work, told while someone watches: the piece under way,
// the engine's steps counted on every connection, and the statements that
// run in one go on a thread of their own while the watching thread tells how
// they go.

#include "platform/dao/Internal.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace dao {

namespace {

using Clock = std::chrono::steady_clock;

// The engine's steps between two counts.
constexpr int kStepsPerCount = 1000;
// The longest the observer goes untold while a piece of work goes on.
constexpr auto kTellEvery = std::chrono::milliseconds(200);

struct Watch {
    Database::WorkObserver observer;
    std::thread::id owner;
    std::atomic<qint64> counts{0};
    Clock::time_point lastTold;
    const detail::CurrentWork *current = nullptr;
    Database::WorkObserver pause;
};

Watch &watch()
{
    static Watch w;
    return w;
}

// Only the thread that watches tells, and never the engine's own threads.
bool tellsHere()
{
    const Watch &w = watch();
    return w.observer && std::this_thread::get_id() == w.owner;
}

void tell(const Database::Work &work)
{
    Watch &w = watch();
    w.lastTold = Clock::now();
    if (!work.inStatement) {
        w.observer(work);
        return;
    }
    // From inside a statement nothing may cross the engine's frames.
    try {
        w.observer(work);
    } catch (...) {
    }
}

int countSteps(void *)
{
    Watch &w = watch();
    ++w.counts;
    if (w.pause)
        w.pause(detail::currentWork());
    if (!tellsHere() || Clock::now() - w.lastTold < kTellEvery)
        return 0;
    Database::Work work = detail::currentWork();
    work.inStatement = true;
    tell(work);
    return 0;
}

} // namespace

void Database::setWorkObserver(WorkObserver observer)
{
    Watch &w = watch();
    w.observer = std::move(observer);
    w.owner = std::this_thread::get_id();
    w.lastTold = Clock::now();
}

void Database::setStepPause(WorkObserver pause)
{
    watch().pause = std::move(pause);
}

namespace detail {

bool watching()
{
    return tellsHere();
}

void tellWork(const Database::Work &w)
{
    if (tellsHere())
        tell(w);
}

CurrentWork::CurrentWork(const Database::Work &w)
    : m_previous(watch().current), m_work(w), m_startCounts(watch().counts)
{
    watch().current = this;
}

CurrentWork::~CurrentWork()
{
    watch().current = m_previous;
}

Database::Work currentWork()
{
    const Watch &w = watch();
    if (!w.current)
        return {};
    Database::Work work = w.current->m_work;
    if (work.kind == Database::Work::Kind::BuildIndex || work.kind == Database::Work::Kind::Statement)
        work.done = (w.counts - w.current->m_startCounts) * kStepsPerCount;
    return work;
}

void watchSteps(sqlite3 *db)
{
    sqlite3_progress_handler(db, kStepsPerCount, countSteps, nullptr);
}

int runWatched(const Database::Work &w, const std::function<int()> &engineWork)
{
    if (!tellsHere())
        return engineWork();
    CurrentWork corrente(w);
    tell(currentWork());
    std::mutex m;
    std::condition_variable cv;
    bool finished = false;
    int rc = SQLITE_OK;
    // The connection is the engine's to serialise: this thread touches it
    // no more until the work is done.
    std::thread engine([&] {
        const int r = engineWork();
        {
            std::lock_guard<std::mutex> l(m);
            rc = r;
            finished = true;
        }
        cv.notify_all();
    });
    {
        std::unique_lock<std::mutex> l(m);
        while (!cv.wait_for(l, kTellEvery, [&] { return finished; })) {
            l.unlock();
            Database::Work work = currentWork();
            work.inStatement = true;
            tell(work);
            l.lock();
        }
    }
    engine.join();
    return rc;
}

int execWatched(sqlite3 *db, const QString &sql, const Database::Work &w)
{
    const QByteArray u = sql.toUtf8();
    return runWatched(w, [db, &u] { return sqlite3_exec(db, u.constData(), nullptr, nullptr, nullptr); });
}

} // namespace detail

} // namespace dao
