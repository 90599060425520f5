/*
 * Reads a player's progress inside one read transaction. This covers the time line over every run,
 * the interval medians over the newest 20 runs and from the interval_counts histograms, the three
 * slowest recent intervals, and the 20 most frequent confusions. RunRows pages the runs newest
 * first, bounded by the LastId that LoadProgress read. The text helpers build labels through Tr.
 */
#include "history/progress.h"

#include <algorithm>

#include "history/runstore.h"
#include "platform/language/translate.h"
#include "platform/text/text.h"

namespace {

// Builds "b - a, c - b, ..., z - y": the 25 interval columns, each one a letter's time minus the
// time of the letter before it.
std::string IntervalColumns() {
    std::string columns;
    for (char letter = 'b'; letter <= 'z'; ++letter)
        columns += std::string(columns.empty() ? "" : ", ") + letter + " - " +
                   static_cast<char>(letter - 1);
    return columns;
}

// What the time line and the runs' table read of a run holds what a run can:
// all of it lies in the player's index.
std::string ShownRunFits() {
    return IsMoment("finished_at") + " AND " + IsCount("z") + " AND " + IsCount("mistypes");
}

// Reorders values, and an empty list gives NoMedian. For {5, 1, 9, 3} the middle is index 2,
// nth_element puts 5 there, the largest value below it is 3, and the median is 4.
int32_t Median(std::vector<int32_t>& values) {
    if (values.empty())
        return NoMedian;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    // An even count: the mean of the two middle values.
    const int32_t below = *std::max_element(values.begin(), middle);
    // Summed in 64 bits so that two large int32 values cannot overflow.
    return static_cast<int32_t>((int64_t{below} + *middle) / 2);
}

// One read transaction: every figure of the window from the same runs.
class TReading {
  public:
    // BEGIN on construction and COMMIT on destruction, so every query in between reads the same
    // committed state.
    explicit TReading(TDatabase& db) : db_(db) { db_.Execute("BEGIN"); }
    ~TReading() {
        try {
            // A failed COMMIT is swallowed so the destructor never throws.
            db_.Execute("COMMIT");
        } catch (const EStoreError&) {
            // Nothing was written; the read lock goes with the statement.
        }
    }
    TReading(const TReading&) = delete;
    TReading& operator=(const TReading&) = delete;

  private:
    TDatabase& db_;
};

// Medians of the 25 intervals over the player's newest `limit` runs.
void RecentMedians(TDatabase& db, const std::string& player, int64_t limit, int32_t* medians) {
    TStatement select =
        db.Prepare("SELECT " + IntervalColumns() + " FROM runs WHERE player = ? AND " + RunFits() +
                   " ORDER BY finished_at DESC, id DESC LIMIT ?");
    select.BindBlob(1, player);
    select.Bind(2, limit);
    // One list per interval, filled column by column from each row.
    std::vector<int32_t> intervals[IntervalCount];
    while (select.Step())
        for (int i = 0; i < IntervalCount; ++i)
            intervals[i].push_back(static_cast<int32_t>(select.Integer(i)));
    for (int i = 0; i < IntervalCount; ++i)
        medians[i] = Median(intervals[i]);
}

// The value at `position` (from 0) of the values a histogram counts, lowest first.
int32_t ValueAt(const std::vector<std::pair<int32_t, int64_t>>& histogram, int64_t position) {
    // Walks the bars cumulatively. With histogram {(100,2),(120,3)} and position 3, it skips the
    // two values of 100 and returns 120.
    for (const auto& [ms, count] : histogram) {
        if (position < count)
            return ms;
        position -= count;
    }
    // Reached only when the position lies past the last counted value.
    return NoMedian;
}

// Medians of the 25 intervals over all the player's runs, from the counts kept
// as the runs arrived: the same values as sorting every run's intervals.
void AllMedians(TDatabase& db, const std::string& player, int32_t* medians) {
    TStatement select = db.Prepare("SELECT interval, ms, runs FROM interval_counts"
                                   " WHERE player = ? AND " +
                                   IsCount("ms") + " AND runs > 0 AND " + IsCount("runs") +
                                   " ORDER BY interval, ms");
    select.BindBlob(1, player);
    std::vector<std::pair<int32_t, int64_t>> histograms[IntervalCount];
    while (select.Step()) {
        const int64_t interval = select.Integer(0);
        // Rows whose interval lies outside 0 to 24 are dropped.
        if (interval >= 0 && interval < IntervalCount)
            histograms[interval].emplace_back(static_cast<int32_t>(select.Integer(1)),
                                              select.Integer(2));
    }
    for (int i = 0; i < IntervalCount; ++i) {
        int64_t count = 0;
        for (const auto& bar : histograms[i])
            count += bar.second;
        // An odd count of 5 takes position 2. An even count of 4 averages positions 1 and 2, as
        // Median does.
        if (count == 0)
            medians[i] = NoMedian;
        else if (count % 2 == 1)
            medians[i] = ValueAt(histograms[i], count / 2);
        else
            medians[i] = static_cast<int32_t>((int64_t{ValueAt(histograms[i], count / 2 - 1)} +
                                               ValueAt(histograms[i], count / 2)) /
                                              2);
    }
}

std::vector<TProgressPoint> Points(TDatabase& db, const std::string& player, int64_t runCount,
                                   int32_t maxPoints) {
    // Every run counts for the best and the average; every step-th is drawn,
    // and always the newest. The columns read all lie in the player's index.
    const int64_t gaps = std::max(maxPoints - 1, 1);
    // The ceiling of (runCount - 1) / gaps. For example, 101 runs and 11 points give gaps 10 and
    // step 10, drawing runs 0, 10, ..., 100.
    const int64_t step = std::max<int64_t>(1, (runCount - 1 + gaps - 1) / gaps);
    TStatement select =
        db.Prepare("SELECT finished_at, z, mistypes FROM runs WHERE player = ? AND " +
                   ShownRunFits() + " ORDER BY finished_at, id");
    select.BindBlob(1, player);
    std::vector<TProgressPoint> points;
    int32_t best = 0;
    int32_t lastTen[10] = {};
    int64_t sum = 0;
    for (int64_t n = 0; select.Step(); ++n) {
        const auto runMs = static_cast<int32_t>(select.Integer(1));
        // Best is the running minimum.
        best = n == 0 ? runMs : std::min(best, runMs);
        // A ten-slot ring buffer. The slot being overwritten held the run ten back, or 0 while
        // fewer than ten runs have been read, so sum stays the total of the last ten.
        sum += int64_t{runMs} - lastTen[n % 10];
        lastTen[n % 10] = runMs;
        // The second test adds the newest run when the step would skip it.
        if (n % step == 0 || n == runCount - 1)
            points.push_back(
                {select.Integer(0), runMs, best,
                 static_cast<double>(sum) / static_cast<double>(std::min<int64_t>(n + 1, 10)),
                 static_cast<int32_t>(select.Integer(2))});
    }
    return points;
}

} // namespace

TProgress LoadProgress(TRunStore& store, const std::string& player, int32_t maxPoints) {
    TDatabase& db = store.Database();
    TReading reading(db);
    TProgress progress;
    progress.RunCount = store.CountRuns(player);
    // A new run takes an id above every id there is.
    progress.LastId = db.QueryInteger("SELECT coalesce(max(id), 0) FROM runs");
    progress.Points = Points(db, player, progress.RunCount, maxPoints);
    RecentMedians(db, player, 20, progress.RecentMedian);
    AllMedians(db, player, progress.AllMedian);

    // A has no letter before it. Letter i+1 is reached over interval i, so the recent medians
    // shift up by one place.
    progress.ReachMedian[0] = NoMedian;
    std::copy(std::begin(progress.RecentMedian), std::end(progress.RecentMedian),
              progress.ReachMedian + 1);
    std::vector<int32_t> order;
    for (int32_t i = 0; i < IntervalCount; ++i)
        if (progress.RecentMedian[i] != NoMedian)
            order.push_back(i);
    // The stable sort keeps equal medians in interval order, slowest first.
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return progress.RecentMedian[a] > progress.RecentMedian[b];
    });
    // At most three are kept.
    order.resize(std::min<size_t>(order.size(), 3));
    progress.Slowest = order;

    TStatement confusions = db.Prepare(
        "SELECT expected, pressed, mistypes FROM confusion_counts WHERE player = ? AND " +
        IsCount("expected") + " AND " + IsCount("pressed") + " AND mistypes > 0 AND " +
        IsCount("mistypes") + " ORDER BY mistypes DESC, expected, pressed LIMIT 20");
    confusions.BindBlob(1, player);
    while (confusions.Step())
        progress.Confusions.push_back({static_cast<int32_t>(confusions.Integer(0)),
                                       static_cast<int32_t>(confusions.Integer(1)),
                                       confusions.Integer(2)});

    return progress;
}

std::vector<TRunRow> RunRows(TRunStore& store, const std::string& player, int64_t lastId,
                             int64_t first, int64_t count) {
    TStatement select = store.Database().Prepare(
        "SELECT id, finished_at, z, mistypes FROM runs WHERE player = ? AND id <= ? AND " +
        ShownRunFits() + " ORDER BY finished_at DESC, id DESC LIMIT ? OFFSET ?");
    select.BindBlob(1, player);
    select.Bind(2, lastId);
    select.Bind(3, count);
    select.Bind(4, first);
    std::vector<TRunRow> rows;
    while (select.Step())
        rows.push_back({select.Integer(0), select.Integer(1),
                        static_cast<int32_t>(select.Integer(2)),
                        static_cast<int32_t>(select.Integer(3))});
    return rows;
}

std::vector<std::string> PlayersWithRuns(TRunStore& store) {
    TStatement select = store.Database().Prepare(
        "SELECT player FROM interval_counts WHERE interval = 0 GROUP BY player ORDER BY player");
    std::vector<std::string> players;
    while (select.Step())
        players.push_back(select.Blob(0));
    return players;
}

std::string IntervalName(int32_t interval) {
    // Interval 0 gives A and B around the translated arrow.
    return std::string(1, static_cast<char>('A' + interval)) + Tr("history", "→") +
           static_cast<char>('B' + interval);
}

std::string SlowestText(const TProgress& progress) {
    if (progress.Slowest.empty())
        return {};
    std::string text = Tr("history", "遅い区間: ");
    for (size_t i = 0; i < progress.Slowest.size(); ++i)
        text += (i ? ", " : "") + IntervalName(progress.Slowest[i]);
    return text;
}

std::string KeyName(int32_t key) {
    // Key codes A to Z are the ASCII letters themselves, and any other key is shown by its number.
    if (key >= 'A' && key <= 'Z')
        return std::string(1, static_cast<char>(key));
    return Tr("history", "キー ") + std::to_string(key);
}
