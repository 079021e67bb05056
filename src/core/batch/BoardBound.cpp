#include "batch/BoardBound.h"

#include <glpk.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace torvelix {

namespace {

constexpr int kMaxIterations = 1000;
// The exact pricing step is a search; it gives up beyond this many steps, and the
// bound then stands as the last one proved.
constexpr long kMaxKnapsackNodes = 2000000;

struct Type {
    double length = 0.0;
    bool pair = false;
    int demand = 0;
};

// Stringers alike (one length, a pair or not) are one type with its demand; typeOfItem,
// when given, gets each stringer's type in turn.
std::vector<Type> groupTypes(const std::vector<double>& lengths, const std::vector<char>& pairs,
                             std::vector<int>* typeOfItem = nullptr)
{
    std::map<std::pair<double, bool>, int> typeOf;
    std::vector<Type> types;
    for (size_t i = 0; i < lengths.size(); ++i) {
        const auto key = std::make_pair(lengths[i], pairs[i] != 0);
        auto [at, added] = typeOf.emplace(key, static_cast<int>(types.size()));
        if (added)
            types.push_back({lengths[i], pairs[i] != 0, 0});
        ++types[static_cast<size_t>(at->second)].demand;
        if (typeOfItem)
            typeOfItem->push_back(at->second);
    }
    return types;
}

// The cost of the cheapest board that holds a layout of the given length; -1 when none does.
double cheapestBoard(const std::vector<BoardChoice>& choices, double length)
{
    double cost = -1.0;
    for (const BoardChoice& choice : choices)
        if (choice.capacity + 1e-6 >= length && (cost < 0.0 || choice.cost < cost))
            cost = choice.cost;
    return cost;
}

// The most valuable set of stringers (each a copy of its type) within capacity inches:
// depth first, the densest first, cut by the fractional fill of what is left.
class Knapsack {
public:
    Knapsack(const std::vector<Type>& types, const std::vector<double>& prices, bool pairsAllowed)
    {
        for (size_t t = 0; t < types.size(); ++t) {
            if ((types[t].pair && !pairsAllowed) || prices[t] <= 1e-12)
                continue;
            for (int copy = 0; copy < types[t].demand; ++copy)
                m_items.push_back({types[t].length, prices[t], static_cast<int>(t)});
        }
        std::stable_sort(m_items.begin(), m_items.end(),
                         [](const Item& a, const Item& b) { return a.value * b.length > b.value * a.length; });
    }

    // False when the search gave up (the value is then not proved the best).
    bool solve(double capacity, std::size_t typeCount)
    {
        m_capacity = capacity + 1e-6;
        m_best = 0.0;
        m_nodes = 0;
        m_taken.assign(m_items.size(), 0);
        m_bestTaken = m_taken;
        search(0, 0.0, 0.0);
        m_count.assign(typeCount, 0);
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_bestTaken[i])
                ++m_count[static_cast<size_t>(m_items[i].type)];
        return m_nodes <= kMaxKnapsackNodes;
    }
    double value() const { return m_best; }
    const std::vector<int>& count() const { return m_count; }

private:
    struct Item {
        double length;
        double value;
        int type;
    };

    void search(size_t i, double length, double value)
    {
        if (++m_nodes > kMaxKnapsackNodes)
            return;
        if (value > m_best + 1e-12) {
            m_best = value;
            m_bestTaken = m_taken;
        }
        if (i == m_items.size())
            return;
        // What could still be had: the rest filled by density, the last one in part.
        double room = m_capacity - length;
        double upper = value;
        for (size_t k = i; k < m_items.size() && room > 0.0; ++k) {
            if (m_items[k].length <= room) {
                upper += m_items[k].value;
                room -= m_items[k].length;
            } else {
                upper += m_items[k].value * room / m_items[k].length;
                room = 0.0;
            }
        }
        if (upper <= m_best + 1e-12)
            return;
        if (length + m_items[i].length <= m_capacity) {
            m_taken[i] = 1;
            search(i + 1, length + m_items[i].length, value + m_items[i].value);
            m_taken[i] = 0;
        }
        // A copy like the one before is not left out after that one was taken.
        size_t next = i + 1;
        while (next < m_items.size() && m_items[next].type == m_items[i].type)
            ++next;
        search(next, length, value);
    }

    std::vector<Item> m_items;
    double m_capacity = 0.0;
    double m_best = 0.0;
    long m_nodes = 0;
    std::vector<char> m_taken;
    std::vector<char> m_bestTaken;
    std::vector<int> m_count;
};

struct ProblemDeleter {
    void operator()(glp_prob* problem) const { glp_delete_prob(problem); }
};

} // namespace

double LayoutLpBound(const std::vector<double>& lengths, const std::vector<char>& pairs,
                     const std::vector<BoardChoice>& choices)
{
    if (lengths.empty() || choices.empty())
        return 0.0;
    // Stringers alike are one type with its demand.
    std::vector<Type> types = groupTypes(lengths, pairs);

    // The cheapest board that holds a layout of the given length, and its cost.
    auto cheapest = [&](double length) { return cheapestBoard(choices, length); };

    const std::unique_ptr<glp_prob, ProblemDeleter> lp(glp_create_prob());
    glp_set_obj_dir(lp.get(), GLP_MIN);
    glp_add_rows(lp.get(), static_cast<int>(types.size()));
    for (size_t t = 0; t < types.size(); ++t)
        glp_set_row_bnds(lp.get(), static_cast<int>(t) + 1, GLP_LO, types[t].demand, 0.0);
    auto addColumn = [&](const std::vector<int>& count, double cost) {
        const int column = glp_add_cols(lp.get(), 1);
        glp_set_col_bnds(lp.get(), column, GLP_LO, 0.0, 0.0);
        glp_set_obj_coef(lp.get(), column, cost);
        std::vector<int> index{0};
        std::vector<double> value{0.0};
        for (size_t t = 0; t < count.size(); ++t)
            if (count[t] > 0) {
                index.push_back(static_cast<int>(t) + 1);
                value.push_back(count[t]);
            }
        glp_set_mat_col(lp.get(), column, static_cast<int>(index.size()) - 1, index.data(), value.data());
    };
    // Each stringer alone on its cheapest board: the relaxation is feasible from the start.
    for (size_t t = 0; t < types.size(); ++t) {
        const double cost = cheapest(types[t].length);
        if (cost < 0.0)
            return 0.0;
        std::vector<int> count(types.size(), 0);
        count[t] = 1;
        addColumn(count, (types[t].pair ? 2.0 : 1.0) * cost);
    }

    glp_smcp parameters;
    glp_init_smcp(&parameters);
    parameters.msg_lev = GLP_MSG_OFF;
    double bound = 0.0;
    std::vector<double> prices(types.size(), 0.0);
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        if (glp_simplex(lp.get(), &parameters) != 0 || glp_get_status(lp.get()) != GLP_OPT)
            return bound;
        double dualValue = 0.0;
        for (size_t t = 0; t < types.size(); ++t) {
            prices[t] = std::max(0.0, glp_get_row_dual(lp.get(), static_cast<int>(t) + 1));
            dualValue += prices[t] * types[t].demand;
        }
        // The best ratio of priced stringers to cost over every board and kind of layout.
        double ratio = 0.0;
        std::vector<int> bestCount;
        double bestCost = 0.0;
        for (bool pairsAllowed : {false, true}) {
            Knapsack knapsack(types, prices, pairsAllowed);
            for (const BoardChoice& choice : choices) {
                const double cost = (pairsAllowed ? 2.0 : 1.0) * choice.cost;
                if (cost <= 0.0)
                    continue;
                if (!knapsack.solve(choice.capacity, types.size()))
                    return bound; // not proved: the last bound stands
                const double r = knapsack.value() / cost;
                if (r > ratio) {
                    ratio = r;
                    bestCount = knapsack.count();
                    bestCost = cost;
                }
            }
        }
        // Scaled by the best ratio the prices are feasible for every layout: a bound.
        if (ratio > 0.0)
            bound = std::max(bound, dualValue / std::max(ratio, 1.0) * (1.0 - 1e-9));
        if (ratio <= 1.0 + 1e-9)
            break;
        addColumn(bestCount, bestCost);
    }
    return bound;
}

} // namespace torvelix

namespace torvelix {

namespace {

// Beyond this many layouts the program is left to the search alone.
constexpr std::size_t kMaxListedLayouts = 60000;

} // namespace

std::optional<LayoutSolution> SolveLayoutsExactly(const std::vector<double>& lengths, const std::vector<char>& pairs,
                                                  const std::vector<BoardChoice>& choices, int timeLimitMs)
{
    if (lengths.empty() || choices.empty())
        return std::nullopt;
    std::vector<int> typeOfItem;
    std::vector<Type> types = groupTypes(lengths, pairs, &typeOfItem);
    double maxCapacity = 0.0;
    double step = 0.0; // the least cost: ties on cost are broken by boards below it
    for (const BoardChoice& choice : choices) {
        maxCapacity = std::max(maxCapacity, choice.capacity);
        if (choice.cost > 0.0 && (step == 0.0 || choice.cost < step))
            step = choice.cost;
    }
    auto cheapest = [&](double length) { return cheapestBoard(choices, length); };

    // Every layout: how many of each type, within the longest board.
    std::vector<std::vector<int>> layouts;
    std::vector<double> costs;
    std::vector<int> boards;
    std::vector<int> count(types.size(), 0);
    bool tooMany = false;
    std::function<void(size_t, double, bool, bool)> list = [&](size_t t, double length, bool pair, bool any) {
        if (tooMany)
            return;
        if (t == types.size()) {
            if (!any)
                return;
            const double cost = cheapest(length);
            if (cost < 0.0)
                return;
            layouts.push_back(count);
            costs.push_back((pair ? 2.0 : 1.0) * cost);
            boards.push_back(pair ? 2 : 1);
            tooMany = layouts.size() > kMaxListedLayouts;
            return;
        }
        for (int c = 0; c <= types[t].demand; ++c) {
            const double l = length + c * types[t].length;
            if (l > maxCapacity + 1e-6)
                break;
            count[t] = c;
            list(t + 1, l, pair || (c > 0 && types[t].pair), any || c > 0);
        }
        count[t] = 0;
    };
    list(0, 0.0, false, false);
    if (tooMany || layouts.empty())
        return std::nullopt;

    // Cover each type's demand at the least cost, then on the fewest boards: a board
    // weighs less than the least cost over the most boards a plan can take.
    const double boardWeight = step / (2.0 * static_cast<double>(lengths.size()) + 2.0);
    const std::unique_ptr<glp_prob, ProblemDeleter> ip(glp_create_prob());
    glp_set_obj_dir(ip.get(), GLP_MIN);
    glp_add_rows(ip.get(), static_cast<int>(types.size()));
    for (size_t t = 0; t < types.size(); ++t)
        glp_set_row_bnds(ip.get(), static_cast<int>(t) + 1, GLP_LO, types[t].demand, 0.0);
    glp_add_cols(ip.get(), static_cast<int>(layouts.size()));
    for (size_t p = 0; p < layouts.size(); ++p) {
        const int column = static_cast<int>(p) + 1;
        glp_set_col_kind(ip.get(), column, GLP_IV);
        glp_set_col_bnds(ip.get(), column, GLP_LO, 0.0, 0.0);
        glp_set_obj_coef(ip.get(), column, costs[p] + boardWeight * boards[p]);
        std::vector<int> index{0};
        std::vector<double> value{0.0};
        for (size_t t = 0; t < types.size(); ++t)
            if (layouts[p][t] > 0) {
                index.push_back(static_cast<int>(t) + 1);
                value.push_back(layouts[p][t]);
            }
        glp_set_mat_col(ip.get(), column, static_cast<int>(index.size()) - 1, index.data(), value.data());
    }
    glp_iocp parameters;
    glp_init_iocp(&parameters);
    parameters.msg_lev = GLP_MSG_OFF;
    parameters.presolve = GLP_ON;
    parameters.tm_lim = timeLimitMs;
    const int failed = glp_intopt(ip.get(), &parameters);
    const int status = glp_mip_status(ip.get());
    if ((failed != 0 && failed != GLP_ETMLIM) || (status != GLP_OPT && status != GLP_FEAS))
        return std::nullopt;

    // Each stringer into the first chosen layout that still wants its type (a layout
    // that covers more than the demand simply holds fewer stringers).
    LayoutSolution solution;
    solution.optimal = failed == 0 && status == GLP_OPT;
    solution.binOf.assign(lengths.size(), -1);
    std::vector<std::vector<int>> room; // per chosen layout, per type
    for (size_t p = 0; p < layouts.size(); ++p) {
        const long uses = std::lround(glp_mip_col_val(ip.get(), static_cast<int>(p) + 1));
        for (long u = 0; u < uses; ++u)
            room.push_back(layouts[p]);
    }
    std::vector<int> used(room.size(), 0);
    for (size_t i = 0; i < lengths.size(); ++i) {
        const size_t t = static_cast<size_t>(typeOfItem[i]);
        for (size_t r = 0; r < room.size(); ++r)
            if (room[r][t] > 0) {
                --room[r][t];
                solution.binOf[i] = static_cast<int>(r);
                used[r] = 1;
                break;
            }
        if (solution.binOf[i] < 0)
            return std::nullopt;
    }
    // Layouts left empty are dropped; the rest numbered from 0.
    std::vector<int> number(room.size(), -1);
    int next = 0;
    for (int& bin : solution.binOf) {
        if (number[static_cast<size_t>(bin)] < 0)
            number[static_cast<size_t>(bin)] = next++;
        bin = number[static_cast<size_t>(bin)];
    }
    return solution;
}

} // namespace torvelix
