#include "batch/BoardPacking.h"

#include "batch/BoardBound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace torvelix {

namespace {

// Lengths are written to the thousandth of an inch: a stringer that fills a board to
// within a millionth fits it.
constexpr double kFitTolerance = 1e-6;
// Costs closer than this are equal (then the fewer boards win).
constexpr double kCostTolerance = 1e-9;

// The cheapest board that holds load (the shorter one when two cost the same); -1 none.
int cheapestHolding(const std::vector<BoardChoice>& choices, double load)
{
    int best = -1;
    for (int c = 0; c < static_cast<int>(choices.size()); ++c) {
        const BoardChoice& choice = choices[static_cast<size_t>(c)];
        if (choice.capacity + kFitTolerance < load)
            continue;
        if (best < 0) {
            best = c;
            continue;
        }
        const BoardChoice& held = choices[static_cast<size_t>(best)];
        if (choice.cost < held.cost - kCostTolerance
            || (std::abs(choice.cost - held.cost) <= kCostTolerance && choice.feet < held.feet))
            best = c;
    }
    return best;
}

// (cost, boards) a is better than b: cheaper, or as cheap on fewer boards.
bool better(double costA, int boardsA, double costB, int boardsB)
{
    if (costA < costB - kCostTolerance)
        return true;
    return std::abs(costA - costB) <= kCostTolerance && boardsA < boardsB;
}

// One group's items, longest first, and the search for their cheapest packing.
class GroupPacking {
public:
    GroupPacking(std::vector<double> lengths, std::vector<char> pairs, const std::vector<BoardChoice>& choices)
        : m_w(std::move(lengths))
        , m_pair(std::move(pairs))
        , m_choices(choices)
    {
        for (const BoardChoice& choice : choices) {
            m_maxCapacity = std::max(m_maxCapacity, choice.capacity);
            if (choice.capacity > 0.0)
                m_ratio = std::min(m_ratio, choice.cost / choice.capacity);
        }
        if (!std::isfinite(m_ratio))
            m_ratio = 0.0;
        // Every packing costs a whole number of steps (boards of whole feet cost whole
        // feet; prices of whole cents whole cents): a bound rounds up to the next step.
        long long step = 0;
        for (const BoardChoice& choice : choices) {
            const double thousandths = choice.cost * 1000.0;
            const long long whole = std::llround(thousandths);
            if (std::abs(thousandths - static_cast<double>(whole)) > 1e-6 || whole <= 0) {
                step = 0;
                break;
            }
            step = std::gcd(step, whole);
        }
        m_step = static_cast<double>(step) / 1000.0;
        const size_t n = m_w.size();
        m_remaining.assign(n + 1, 0.0);
        for (size_t i = n; i-- > 0;)
            m_remaining[i] = m_remaining[i + 1] + factor(m_pair[i]) * m_w[i];
    }

    // No packing costs less than this.
    double bound() const
    {
        double single = 0.0;
        for (size_t i = 0; i < m_w.size(); ++i) {
            const int c = cheapestHolding(m_choices, m_w[i]);
            if (c >= 0)
                single = std::max(single, factor(m_pair[i]) * m_choices[static_cast<size_t>(c)].cost);
        }
        return roundUp(std::max({single, m_ratio * m_remaining[0], m_lpBound}));
    }

    // The layouts' linear relaxation as a bound at every step of the search.
    void relax() { m_lpBound = std::max(0.0, LayoutLpBound(m_w, m_pair, m_choices) - 1e-6); }
    // The same for a large group, its stringers rounded down to the whole inch
    // (fewer kinds of stringer to price; a packing of the stringers is one of the rounded
    // ones, so the bound holds).
    void relaxRounded()
    {
        std::vector<double> rounded;
        for (double w : m_w)
            rounded.push_back(std::floor(w + 1e-9));
        m_lpBound = std::max(0.0, LayoutLpBound(rounded, m_pair, m_choices) - 1e-6);
    }

    // First-fit decreasing, pairs and single stringers each on boards of their own, and
    // again with both on the same boards; the cheaper stands.
    void firstFit()
    {
        for (bool mixed : {false, true}) {
            std::vector<double> load;
            std::vector<char> pairBin;
            std::vector<int> binOf(m_w.size(), -1);
            for (size_t i = 0; i < m_w.size(); ++i) {
                int bin = -1;
                for (size_t j = 0; j < load.size() && bin < 0; ++j)
                    if ((mixed || pairBin[j] == m_pair[i]) && load[j] + m_w[i] <= m_maxCapacity + kFitTolerance)
                        bin = static_cast<int>(j);
                if (bin < 0) {
                    bin = static_cast<int>(load.size());
                    load.push_back(0.0);
                    pairBin.push_back(0);
                }
                load[static_cast<size_t>(bin)] += m_w[i];
                pairBin[static_cast<size_t>(bin)] |= m_pair[i];
                binOf[i] = bin;
            }
            double cost = 0.0;
            int boards = 0;
            for (size_t j = 0; j < load.size(); ++j) {
                cost += factor(pairBin[j]) * costOf(load[j]);
                boards += static_cast<int>(factor(pairBin[j]));
            }
            if (m_bestBinOf.empty() || better(cost, boards, m_bestCost, m_bestBoards)) {
                m_bestCost = cost;
                m_bestBoards = boards;
                m_bestBinOf = binOf;
            }
        }
    }

    // The exact search from the first-fit packing: true when it ended within nodeLimit.
    bool search(std::size_t nodeLimit)
    {
        m_nodeLimit = nodeLimit;
        m_nodes = 0;
        m_aborted = false;
        m_load.clear();
        m_pairBin.clear();
        m_binOf.assign(m_w.size(), -1);
        dfs(0, 0.0, 0, 0.0);
        return !m_aborted;
    }

    // Takes a packing found elsewhere (the integer program's) when it is no worse.
    void offer(const std::vector<int>& binOf)
    {
        std::vector<double> load;
        std::vector<char> pairBin;
        for (size_t i = 0; i < binOf.size(); ++i) {
            const size_t bin = static_cast<size_t>(binOf[i]);
            if (bin >= load.size()) {
                load.resize(bin + 1, 0.0);
                pairBin.resize(bin + 1, 0);
            }
            load[bin] += m_w[i];
            pairBin[bin] |= m_pair[i];
        }
        double cost = 0.0;
        int boards = 0;
        for (size_t j = 0; j < load.size(); ++j) {
            if (load[j] > m_maxCapacity + kFitTolerance)
                return;
            cost += factor(pairBin[j]) * costOf(load[j]);
            boards += static_cast<int>(factor(pairBin[j]));
        }
        if (!better(m_bestCost, m_bestBoards, cost, boards)) {
            m_bestCost = cost;
            m_bestBoards = boards;
            m_bestBinOf = binOf;
        }
    }

    double cost() const { return m_bestCost; }
    const std::vector<int>& binOf() const { return m_bestBinOf; }
    // The loads of the best packing's bins.
    int bins() const
    {
        int bins = 0;
        for (int bin : m_bestBinOf)
            bins = std::max(bins, bin + 1);
        return bins;
    }
    int choiceFor(double load) const { return cheapestHolding(m_choices, load); }

private:
    static double factor(char pair) { return pair ? 2.0 : 1.0; }
    double roundUp(double cost) const
    {
        return m_step > 0.0 ? std::ceil(cost / m_step - 1e-9) * m_step : cost;
    }
    double costOf(double load) const
    {
        const int c = cheapestHolding(m_choices, load);
        return c < 0 ? std::numeric_limits<double>::infinity() : m_choices[static_cast<size_t>(c)].cost;
    }

    // Item i placed next; cost and boards of the bins so far, and their loads counted
    // once per board.
    void dfs(size_t i, double cost, int boards, double boardLoad)
    {
        if (m_aborted)
            return;
        if (++m_nodes > m_nodeLimit) {
            m_aborted = true;
            return;
        }
        const double lower = roundUp(std::max({cost, m_ratio * (boardLoad + m_remaining[i]), m_lpBound}));
        if (!better(lower, boards, m_bestCost, m_bestBoards))
            return;
        if (i == m_w.size()) {
            m_bestCost = cost;
            m_bestBoards = boards;
            m_bestBinOf = m_binOf;
            return;
        }
        const double w = m_w[i];
        const char pair = m_pair[i];
        // A stringer like the one before goes after it: the same packings in another order
        // are not searched again.
        size_t first = 0;
        if (i > 0 && m_w[i - 1] == w && m_pair[i - 1] == pair)
            first = static_cast<size_t>(m_binOf[i - 1]);
        const size_t open = m_load.size();
        for (size_t j = first; j < open; ++j) {
            const double load = m_load[j];
            if (load + w > m_maxCapacity + kFitTolerance)
                continue;
            // Two bins alike take the stringer alike.
            bool seen = false;
            for (size_t k = first; k < j && !seen; ++k)
                seen = m_load[k] == load && m_pairBin[k] == m_pairBin[j];
            if (seen)
                continue;
            const char wasPair = m_pairBin[j];
            const char nowPair = static_cast<char>(wasPair | pair);
            const double before = factor(wasPair) * costOf(load);
            const double after = factor(nowPair) * costOf(load + w);
            const int addedBoards = static_cast<int>(factor(nowPair) - factor(wasPair));
            const double loadBefore = factor(wasPair) * load;
            const double loadAfter = factor(nowPair) * (load + w);
            m_load[j] = load + w;
            m_pairBin[j] = nowPair;
            m_binOf[i] = static_cast<int>(j);
            dfs(i + 1, cost - before + after, boards + addedBoards, boardLoad - loadBefore + loadAfter);
            m_load[j] = load;
            m_pairBin[j] = wasPair;
            if (m_aborted)
                return;
        }
        m_load.push_back(w);
        m_pairBin.push_back(pair);
        m_binOf[i] = static_cast<int>(open);
        dfs(i + 1, cost + factor(pair) * costOf(w), boards + static_cast<int>(factor(pair)),
            boardLoad + factor(pair) * w);
        m_load.pop_back();
        m_pairBin.pop_back();
        m_binOf[i] = -1;
    }

    std::vector<double> m_w;
    std::vector<char> m_pair;
    const std::vector<BoardChoice>& m_choices;
    double m_maxCapacity = 0.0;
    double m_ratio = std::numeric_limits<double>::infinity(); // least cost per inch of capacity
    double m_step = 0.0; // every cost is a whole number of these (0: no such step)
    double m_lpBound = 0.0; // the relaxation's bound, a little under it for rounding
    std::vector<double> m_remaining; // from item i on, the lengths counted once per board

    double m_bestCost = std::numeric_limits<double>::infinity();
    int m_bestBoards = std::numeric_limits<int>::max();
    std::vector<int> m_bestBinOf;

    std::vector<double> m_load;
    std::vector<char> m_pairBin;
    std::vector<int> m_binOf;
    std::size_t m_nodes = 0;
    std::size_t m_nodeLimit = 0;
    bool m_aborted = false;
};

// The exact search is for the jobs a shop plans by the day; a larger group is packed by
// first fit alone (each step of the search looks at every open layout).
constexpr std::size_t kMaxSearchedItems = 200;

} // namespace

PackResult PackBoards(const std::vector<PackItem>& items, const std::vector<std::vector<BoardChoice>>& choices,
                      const PackLimits& limits)
{
    PackResult result;
    result.optimal = true;
    int groups = 0;
    for (const PackItem& item : items)
        groups = std::max(groups, item.group + 1);
    for (int g = 0; g < groups; ++g) {
        static const std::vector<BoardChoice> kNone;
        const std::vector<BoardChoice>& stock =
            g < static_cast<int>(choices.size()) ? choices[static_cast<size_t>(g)] : kNone;
        double longest = 0.0;
        for (const BoardChoice& choice : stock)
            longest = std::max(longest, choice.capacity);
        std::vector<int> members;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const PackItem& item = items[static_cast<size_t>(i)];
            if (item.group != g)
                continue;
            if (!(item.length >= 0.0) || item.length > longest + kFitTolerance)
                result.refused.push_back(i);
            else
                members.push_back(i);
        }
        if (members.empty())
            continue;
        // Longest first, pairs before single stringers of the same length, then in order.
        std::stable_sort(members.begin(), members.end(), [&](int a, int b) {
            const PackItem& x = items[static_cast<size_t>(a)];
            const PackItem& y = items[static_cast<size_t>(b)];
            if (x.length != y.length)
                return x.length > y.length;
            return x.pair && !y.pair;
        });
        std::vector<double> lengths;
        std::vector<char> pairs;
        for (int i : members) {
            lengths.push_back(items[static_cast<size_t>(i)].length);
            pairs.push_back(items[static_cast<size_t>(i)].pair ? 1 : 0);
        }
        GroupPacking packing(lengths, pairs, stock);
        packing.firstFit();
        if (members.size() <= kMaxSearchedItems)
            packing.relax();
        else
            packing.relaxRounded();
        bool exact = members.size() <= kMaxSearchedItems && packing.search(limits.searchNodes);
        // What the search could not prove, the integer program over every layout may.
        if (!exact && members.size() <= kMaxSearchedItems && limits.solverMilliseconds > 0) {
            // The time is shared among the groups by their stringers.
            const int share = std::max(
                50, static_cast<int>(static_cast<double>(limits.solverMilliseconds) * static_cast<double>(members.size())
                                     / static_cast<double>(items.size())));
            if (const auto solved = SolveLayoutsExactly(lengths, pairs, stock, share)) {
                packing.offer(solved->binOf);
                exact = solved->optimal;
            }
        }
        result.optimal = result.optimal && exact;
        // An ended search proves its packing the cheapest: that is the bound.
        result.lengthBound += packing.bound();
        result.bound += exact ? packing.cost() : packing.bound();

        std::vector<PackedLayout> layouts(static_cast<size_t>(packing.bins()));
        for (size_t m = 0; m < members.size(); ++m) {
            PackedLayout& layout = layouts[static_cast<size_t>(packing.binOf()[m])];
            layout.items.push_back(members[m]);
            layout.used += lengths[m];
            if (pairs[m])
                layout.boards = 2;
        }
        for (PackedLayout& layout : layouts) {
            layout.group = g;
            std::sort(layout.items.begin(), layout.items.end());
            layout.board = packing.choiceFor(layout.used);
            const BoardChoice& board = stock[static_cast<size_t>(layout.board)];
            result.cost += layout.boards * board.cost;
            result.feet += layout.boards * board.feet;
            result.boards += layout.boards;
        }
        // Longest boards first within a group, then by the first record they hold.
        std::stable_sort(layouts.begin(), layouts.end(), [&](const PackedLayout& a, const PackedLayout& b) {
            const double fa = stock[static_cast<size_t>(a.board)].feet;
            const double fb = stock[static_cast<size_t>(b.board)].feet;
            if (fa != fb)
                return fa > fb;
            return a.items.front() < b.items.front();
        });
        result.layouts.insert(result.layouts.end(), layouts.begin(), layouts.end());
    }
    return result;
}

} // namespace torvelix
