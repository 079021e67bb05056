#pragma once
// Random jobs on a stair page for property tests: a page of each kind, every list entry
// chosen at random, a rise, run and number of rises whose stringer and cut-offs stay
// within the table's 192 inches.

#include "shared/PageSession.h"
#include "pages/BoxPageController.h"
#include "pages/MiterRisePageController.h"
#include "pages/OpenPageController.h"
#include "pages/OpenRisePageController.h"
#include "support/RecordingOperator.h"
#include "util/CText.h"

#include <cmath>
#include <memory>
#include <string>

namespace torvelix::test {

// kind 0 open, 1 box, 2 miter rise, 3 (or any other) open rise.
inline std::unique_ptr<StairPageController> MakeStairPage(int kind, PageSession& session, RecordingOperator& op)
{
    switch (kind) {
    case 0: return std::make_unique<OpenPageController>(session, op);
    case 1: return std::make_unique<BoxPageController>(session, op);
    case 2: return std::make_unique<MiterRisePageController>(session, op);
    default: return std::make_unique<OpenRisePageController>(session, op);
    }
}

struct RandomPageJob {
    double rise = 0.0;
    double run = 0.0;
    int rises = 0;
};

// Fills an activated page's lists, rises, rise height and rough cut at random;
// pick(from, to): a random whole number from..to, both included.
template <class Pick>
RandomPageJob FillRandomPageJob(StairPageController& page, Pick& pick)
{
    PageFields& f = page.fields();
    auto choose = [&](FieldId id) {
        const int count = static_cast<int>(f[id].items.size());
        if (count > 0) {
            f.select(id, pick(0, count - 1));
            page.listChanged(id);
        }
    };
    for (FieldId id : {FieldId::StringerType, FieldId::Fixture, FieldId::Material, FieldId::TopCut,
                       FieldId::BottomCut})
        choose(id);
    RandomPageJob job;
    job.rise = 6.5 + pick(0, 12) * 0.125;
    job.run = 9.0 + pick(0, 24) * 0.125;
    // The stringer and its cut-offs within the table's 192 inches.
    job.rises = pick(1, static_cast<int>(150.0 / std::hypot(job.rise, job.run)));
    f.setText(FieldId::Rises, std::to_string(job.rises));
    f.setText(FieldId::RiseHeight, CFormat("%.3f", job.rise));
    f.setText(FieldId::RoughCut, CFormat("%.3f", job.run));
    return job;
}

} // namespace torvelix::test
