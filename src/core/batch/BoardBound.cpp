#include "batch/BoardBound.h"

#include <glpk.h>

#include <algorithm>
#include <cmath>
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
    std::map<std::pair<double, bool>, int> typeOf;
    std::vector<Type> types;
    for (size_t i = 0; i < lengths.size(); ++i) {
        const auto key = std::make_pair(lengths[i], pairs[i] != 0);
        auto [at, added] = typeOf.emplace(key, static_cast<int>(types.size()));
        if (added)
            types.push_back({lengths[i], pairs[i] != 0, 0});
        ++types[static_cast<size_t>(at->second)].demand;
    }

    // The cheapest board that holds a layout of the given length, and its cost.
    auto cheapest = [&](double length) {
        double cost = -1.0;
        for (const BoardChoice& choice : choices)
            if (choice.capacity + 1e-6 >= length && (cost < 0.0 || choice.cost < cost))
                cost = choice.cost;
        return cost;
    };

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
