#include "search/row_bands.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace hexopal {

namespace {

// Below this many pixels waking the helper costs more than it saves.
constexpr std::int64_t kSmallestSharedArea = 256 * 1024;
// Bands of this many rows are handed out in order, whoever is free takes the next.
constexpr std::int32_t kBandRows = 64;
constexpr std::int32_t kMostBands = 255;
constexpr std::chrono::microseconds kStayAwake{200};
constexpr std::size_t kCacheLine = 64;

bool isBetter(BandMatch a, BandMatch b)
{
    if (a.y < 0)
        return false;
    return b.y < 0 || a.x < b.x || (a.x == b.x && a.y < b.y);
}

void lowerTo(std::atomic<std::int32_t>& best, std::int32_t x)
{
    std::int32_t current = best.load(std::memory_order_relaxed);
    while (x < current && !best.compare_exchange_weak(current, x, std::memory_order_relaxed)) { }
}

// One search at a time shares the helper. The claim ticket packs the search's number,
// its band count and the next band into one word, so a thread claims a band of the
// current search or nothing; the search's data is read only after a claim, and the
// caller waits until every claimed band is finished before the data changes.
class BandHelper {
public:
    static BandHelper* instance() noexcept
    {
        static BandHelper helper;
        return helper.running_ ? &helper : nullptr;
    }

    bool tryRun(std::int32_t rows, std::int32_t columns, BandSearch search, BandMatch& answer) noexcept
    {
        std::unique_lock lock(busy_, std::try_to_lock);
        if (!lock.owns_lock())
            return false;
        const std::int32_t bands = std::min((rows + kBandRows - 1) / kBandRows, kMostBands);
        search_ = search;
        rows_ = rows;
        bandRows_ = (rows + bands - 1) / bands;
        bestFound_.store(columns, std::memory_order_relaxed);
        finished_.store(0, std::memory_order_relaxed);
        ++number_;
        ticket_.store(pack(number_, static_cast<std::uint32_t>(bands), 0), std::memory_order_release);
        wake_.fetch_add(1, std::memory_order_release);
        wake_.notify_one();

        runBands(number_);
        // The helper may still be in the middle of the band it took.
        for (int spins = 0; finished_.load(std::memory_order_acquire) != bands; ++spins)
            if (spins > 1000)
                std::this_thread::yield();

        answer = BandMatch{columns, -1};
        for (std::int32_t band = 0; band < bands; ++band)
            if (isBetter(results_[static_cast<std::size_t>(band)], answer))
                answer = results_[static_cast<std::size_t>(band)];
        return true;
    }

private:
    BandHelper() noexcept
    {
        try {
            thread_ = std::thread([this] { work(); });
            running_ = true;
        } catch (...) {
            running_ = false;
        }
    }

    ~BandHelper()
    {
        if (!running_)
            return;
        stop_.store(true, std::memory_order_relaxed);
        wake_.fetch_add(1, std::memory_order_release);
        wake_.notify_one();
        thread_.join();
    }

    static std::uint64_t pack(std::uint32_t number, std::uint32_t bands, std::uint32_t next)
    {
        return std::uint64_t{number} << 32 | bands << 16 | next;
    }

    void work()
    {
        std::uint32_t seen = 0;
        for (;;) {
            // Searches often come in runs (a search repeated, a search after a grab), so
            // the helper stays awake a moment before it sleeps: a sleeping thread takes
            // longer to wake than a whole band takes to search.
            const auto awakeUntil = std::chrono::steady_clock::now() + kStayAwake;
            while (wake_.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < awakeUntil) { }
            wake_.wait(seen, std::memory_order_acquire);
            seen = wake_.load(std::memory_order_acquire);
            if (stop_.load(std::memory_order_relaxed))
                return;
            runBands(static_cast<std::uint32_t>(ticket_.load(std::memory_order_acquire) >> 32));
        }
    }

    // Takes bands of search `number` until none is left.
    void runBands(std::uint32_t number)
    {
        for (;;) {
            std::uint64_t ticket = ticket_.load(std::memory_order_acquire);
            std::int32_t band = -1;
            while (band < 0) {
                const auto next = static_cast<std::int32_t>(ticket & 0xFFFF);
                const auto bands = static_cast<std::int32_t>((ticket >> 16) & 0xFFFF);
                if (static_cast<std::uint32_t>(ticket >> 32) != number || next >= bands)
                    return;
                if (ticket_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel,
                                                  std::memory_order_acquire))
                    band = next;
            }
            const std::int32_t begin = band * bandRows_;
            const std::int32_t end = std::min(begin + bandRows_, rows_);
            const BandMatch found = begin < end ? search_.search(search_.context, begin, end, bestFound_)
                                                : BandMatch{0, -1};
            if (found.y >= 0)
                lowerTo(bestFound_, found.x);
            results_[static_cast<std::size_t>(band)] = found;
            finished_.fetch_add(1, std::memory_order_release);
        }
    }

    std::mutex busy_;
    std::thread thread_;
    bool running_ = false;
    // Each on a cache line of its own: bestFound_ is read for every row, wake_ while the
    // helper waits, and neither should be pushed out by writes to the others.
    std::atomic<bool> stop_{false};
    alignas(kCacheLine) std::atomic<std::uint32_t> wake_{0};
    alignas(kCacheLine) std::atomic<std::uint64_t> ticket_{0};
    alignas(kCacheLine) std::atomic<std::int32_t> finished_{0};
    alignas(kCacheLine) std::atomic<std::int32_t> bestFound_{0};
    alignas(kCacheLine) std::uint32_t number_ = 0;
    // The current search, written only while no band of another search is running.
    BandSearch search_{};
    std::int32_t rows_ = 0;
    std::int32_t bandRows_ = kBandRows;
    std::array<BandMatch, kMostBands> results_{};
};

// The processors this process may run on, which a restricted affinity can make fewer
// than the machine has.
unsigned usableProcessors()
{
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::thread::hardware_concurrency();
}

} // namespace

BandMatch searchRowsInOrder(std::int32_t rows, std::int32_t columns, BandSearch search) noexcept
{
    if (rows <= 0 || columns <= 0)
        return {columns, -1};
    const std::atomic<std::int32_t> bestFound{columns};
    return search.search(search.context, 0, rows, bestFound);
}

BandMatch searchRowBands(std::int32_t rows, std::int32_t columns, BandSearch search) noexcept
{
    static const bool severalProcessors = usableProcessors() > 1;
    if (std::int64_t{rows} * columns >= kSmallestSharedArea && severalProcessors)
        if (BandHelper* helper = BandHelper::instance()) {
            BandMatch answer{};
            if (helper->tryRun(rows, columns, search, answer))
                return answer;
        }
    return searchRowsInOrder(rows, columns, search);
}

} // namespace hexopal
