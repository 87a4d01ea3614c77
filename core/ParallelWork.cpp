#include "core/ParallelWork.h"

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// One pool for all work, so that its threads are made once and then wait
// for the next piece. Two threads beyond the cores' share are for the
// loops that mostly wait beside the work (reading ahead, writing behind).
QThreadPool &sharedPool()
{
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(ParallelWork::Threads() + 2);
        return true;
    }();
    Q_UNUSED(sized);
    return pool;
}

}

// Handed to the pool, never deleted by it, so that one not begun can be
// taken back; once it has signalled its end under the lock it touches
// nothing of the work any more.
class ParallelWork::Runner : public QRunnable
{
public:
    Runner(ParallelWork &work, Task service) : m_work(work), m_service(std::move(service))
    {
        setAutoDelete(false);
    }
    void run() override
    {
        if (m_service)
            m_work.runAlongside(*this);
        else
            m_work.drain(*this);
    }

    ParallelWork &m_work;
    Task m_service; // empty for a runner of the queue
    bool busy = false; // under the work's lock: handed to the pool and not yet ended
};

ParallelWork::ParallelWork(int threads) : m_pool(sharedPool()), m_threads(std::max(0, threads)) {}

ParallelWork::~ParallelWork()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    stopAll(lock);
    m_changed.wait(lock, [this] { return m_servicesRunning == 0; });
}

int ParallelWork::Threads()
{
    return std::clamp(QThread::idealThreadCount(), 1, 8);
}

int ParallelWork::SliceCount(int count, int minPerSlice)
{
    return std::clamp(count / std::max(1, minPerSlice), 1, Threads());
}

int ParallelWork::Start(Task task)
{
    Runner *toStart = nullptr;
    int number = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        number = int(m_slots.size());
        m_slots.push_back(Slot{std::move(task), State::Queued});
        m_queue.push_back(number);
        // A runner for every task waiting, as far as the threads go.
        if (m_busyRunners < m_threads && size_t(m_freeRunners) < m_queue.size()) {
            for (const std::unique_ptr<Runner> &runner : m_runners) {
                if (!runner->busy) {
                    toStart = runner.get();
                    break;
                }
            }
            if (!toStart) {
                m_runners.push_back(std::make_unique<Runner>(*this, Task()));
                toStart = m_runners.back().get();
            }
            toStart->busy = true;
            ++m_busyRunners;
            ++m_freeRunners;
        }
    }
    if (toStart)
        m_pool.start(toStart);
    return number;
}

void ParallelWork::StartAlongside(Task service)
{
    Runner *runner = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_services.push_back(std::make_unique<Runner>(*this, std::move(service)));
        runner = m_services.back().get();
        runner->busy = true;
        ++m_running;
        ++m_servicesRunning;
    }
    // A reserved thread starts even when every other thread is busy.
    m_pool.reserveThread();
    m_pool.startOnReservedThread(runner);
}

void ParallelWork::Finish(int number)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_failure)
            break;
        const State state = m_slots[size_t(number)].state;
        if (state == State::Done)
            break;
        if (state == State::Queued) {
            m_queue.erase(std::find(m_queue.begin(), m_queue.end(), number));
            runHere(lock, number);
        } else if (!m_queue.empty()) {
            // Rather than sleep: on a busy machine the threads may not all
            // get a core.
            const int later = m_queue.back();
            m_queue.pop_back();
            runHere(lock, later);
        } else {
            m_changed.wait(lock);
        }
    }
    throwFailure(lock);
}

void ParallelWork::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_queue.empty() && !m_failure) {
        const int number = m_queue.front();
        m_queue.pop_front();
        runHere(lock, number);
    }
    m_changed.wait(lock, [this] { return m_failure || m_running == m_servicesRunning; });
    throwFailure(lock);
}

void ParallelWork::drain(Runner &runner)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_queue.empty() && !m_failure) {
        const int number = m_queue.front();
        m_queue.pop_front();
        --m_freeRunners;
        runHere(lock, number);
        ++m_freeRunners;
    }
    runner.busy = false;
    --m_busyRunners;
    --m_freeRunners;
    m_changed.notify_all();
}

void ParallelWork::runAlongside(Runner &runner)
{
    std::exception_ptr failure;
    {
        const Task service = std::move(runner.m_service);
        try {
            service();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (failure && !m_failure)
        m_failure = failure;
    runner.busy = false;
    --m_running;
    --m_servicesRunning;
    m_changed.notify_all();
}

void ParallelWork::runHere(std::unique_lock<std::mutex> &lock, int number)
{
    Slot &slot = m_slots[size_t(number)];
    slot.state = State::Running;
    Task task = std::move(slot.task);
    ++m_running;
    lock.unlock();
    std::exception_ptr failure;
    try {
        task();
    } catch (...) {
        failure = std::current_exception();
    }
    // What the task holds goes before anyone hears it is done.
    task = nullptr;
    lock.lock();
    if (failure && !m_failure)
        m_failure = failure;
    // The slots may have moved meanwhile.
    m_slots[size_t(number)].state = State::Done;
    --m_running;
    m_changed.notify_all();
}

void ParallelWork::stopAll(std::unique_lock<std::mutex> &lock)
{
    for (const int number : m_queue) {
        m_slots[size_t(number)].task = nullptr;
        m_slots[size_t(number)].state = State::Done;
    }
    m_queue.clear();
    std::vector<Runner *> busy;
    for (const std::unique_ptr<Runner> &runner : m_runners)
        if (runner->busy)
            busy.push_back(runner.get());
    lock.unlock();
    std::vector<Runner *> taken;
    for (Runner *runner : busy)
        if (m_pool.tryTake(runner))
            taken.push_back(runner);
    lock.lock();
    for (Runner *runner : taken) {
        runner->busy = false;
        --m_busyRunners;
        --m_freeRunners;
    }
    m_changed.wait(lock, [this] { return m_running == m_servicesRunning && m_busyRunners == 0; });
}

void ParallelWork::throwFailure(std::unique_lock<std::mutex> &lock)
{
    if (!m_failure)
        return;
    stopAll(lock);
    const std::exception_ptr failure = std::exchange(m_failure, nullptr);
    lock.unlock();
    std::rethrow_exception(failure);
}

void ParallelWork::Slices(int count, int slices, const std::function<void(int slice, int from, int to)> &fn)
{
    slices = std::max(1, slices);
    const int step = (count + slices - 1) / slices;
    if (slices == 1) {
        fn(0, 0, count);
        return;
    }
    ParallelWork work(slices - 1);
    for (int s = 0; s < slices; ++s)
        work.Start([&fn, s, step, count] { fn(s, std::min(count, s * step), std::min(count, (s + 1) * step)); });
    work.Wait();
}

void ParallelWork::Chunks(int count, int threads, int chunk, const std::function<void(int from, int to)> &fn)
{
    chunk = std::max(1, chunk);
    threads = std::max(1, threads);
    std::atomic<int> next{0};
    const auto pieces = [&] {
        for (;;) {
            const int from = next.fetch_add(chunk);
            if (from >= count)
                return;
            fn(from, std::min(count, from + chunk));
        }
    };
    if (threads == 1) {
        pieces();
        return;
    }
    ParallelWork work(threads - 1);
    for (int t = 0; t < threads; ++t)
        work.Start(pieces);
    work.Wait();
}
