#include "history/progress.h"

#include <algorithm>

#include "history/runstore.h"
#include "platform/language/translate.h"
#include "platform/text/text.h"

namespace {

std::string IntervalColumns() {
    std::string columns;
    for (char letter = 'b'; letter <= 'z'; ++letter)
        columns += std::string(columns.empty() ? "" : ", ") + letter + " - " +
                   static_cast<char>(letter - 1);
    return columns;
}

int32_t Median(std::vector<int32_t>& values) {
    if (values.empty())
        return NoMedian;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    // An even count: the mean of the two middle values.
    const int32_t below = *std::max_element(values.begin(), middle);
    return static_cast<int32_t>((int64_t{below} + *middle) / 2);
}

// Medians of the 25 intervals over the player's runs, the newest `limit` when given.
void IntervalMedians(TDatabase& db, const std::string& player, int64_t limit, int32_t* medians) {
    TStatement select = db.Prepare("SELECT " + IntervalColumns() +
                                   " FROM runs WHERE player = ? ORDER BY finished_at DESC, id "
                                   "DESC LIMIT ?");
    select.BindBlob(1, player);
    select.Bind(2, limit);
    std::vector<int32_t> intervals[25];
    while (select.Step())
        for (int i = 0; i < 25; ++i)
            intervals[i].push_back(static_cast<int32_t>(select.Integer(i)));
    for (int i = 0; i < 25; ++i)
        medians[i] = Median(intervals[i]);
}

std::vector<TProgressPoint> Points(TDatabase& db, const std::string& player, int64_t runCount,
                                   int32_t maxPoints) {
    // Every run counts for the best and the average; every step-th is drawn,
    // and always the newest.
    const int64_t gaps = std::max(maxPoints - 1, 1);
    const int64_t step = std::max<int64_t>(1, (runCount - 1 + gaps - 1) / gaps);
    TStatement select =
        db.Prepare("SELECT finished_at, z, best, average, mistypes FROM ("
                   " SELECT finished_at, z, mistypes,"
                   "  min(z) OVER (ORDER BY finished_at, id ROWS UNBOUNDED PRECEDING) AS best,"
                   "  avg(z) OVER (ORDER BY finished_at, id ROWS 9 PRECEDING) AS average,"
                   "  row_number() OVER (ORDER BY finished_at, id) AS n"
                   " FROM runs WHERE player = ?)"
                   " WHERE (n - 1) % ? = 0 OR n = ? ORDER BY n");
    select.BindBlob(1, player);
    select.Bind(2, step);
    select.Bind(3, runCount);
    std::vector<TProgressPoint> points;
    while (select.Step())
        points.push_back({select.Integer(0), static_cast<int32_t>(select.Integer(1)),
                          static_cast<int32_t>(select.Integer(2)), select.Real(3),
                          static_cast<int32_t>(select.Integer(4))});
    return points;
}

} // namespace

TProgress LoadProgress(TRunStore& store, const std::string& player, int32_t maxPoints) {
    TDatabase& db = store.Database();
    TProgress progress;
    progress.RunCount = store.CountRuns(player);
    progress.Points = Points(db, player, progress.RunCount, maxPoints);
    IntervalMedians(db, player, 20, progress.RecentMedian);
    IntervalMedians(db, player, -1, progress.AllMedian);

    progress.ReachMedian[0] = NoMedian;
    std::copy(std::begin(progress.RecentMedian), std::end(progress.RecentMedian),
              progress.ReachMedian + 1);
    std::vector<int32_t> order;
    for (int32_t i = 0; i < 25; ++i)
        if (progress.RecentMedian[i] != NoMedian)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return progress.RecentMedian[a] > progress.RecentMedian[b];
    });
    order.resize(std::min<size_t>(order.size(), 3));
    progress.Slowest = order;

    TStatement confusions = db.Prepare(
        "SELECT expected, pressed, count(*) AS n FROM mistypes JOIN runs ON runs.id = mistypes.run"
        " WHERE runs.player = ? GROUP BY expected, pressed ORDER BY n DESC, expected, pressed"
        " LIMIT 20");
    confusions.BindBlob(1, player);
    while (confusions.Step())
        progress.Confusions.push_back({static_cast<int32_t>(confusions.Integer(0)),
                                       static_cast<int32_t>(confusions.Integer(1)),
                                       confusions.Integer(2)});

    TStatement runs = db.Prepare("SELECT id, finished_at, z, mistypes FROM runs WHERE player = ?"
                                 " ORDER BY finished_at DESC, id DESC");
    runs.BindBlob(1, player);
    while (runs.Step())
        progress.Runs.push_back({runs.Integer(0), runs.Integer(1),
                                 static_cast<int32_t>(runs.Integer(2)),
                                 static_cast<int32_t>(runs.Integer(3))});
    return progress;
}

std::vector<std::string> PlayersWithRuns(TRunStore& store) {
    TStatement select =
        store.Database().Prepare("SELECT DISTINCT player FROM runs ORDER BY player");
    std::vector<std::string> players;
    while (select.Step())
        players.push_back(select.Blob(0));
    return players;
}

std::string IntervalName(int32_t interval) {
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
    if (key >= 'A' && key <= 'Z')
        return std::string(1, static_cast<char>(key));
    return Tr("history", "キー ") + std::to_string(key);
}
