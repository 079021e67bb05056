#include "pages/BatchPageController.h"

#include "shared/PageSession.h"
#include "batch/BatchGenerate.h"
#include "check/CheckReport.h"
#include "shared/JobList.h"
#include "util/CText.h"
#include "util/FileCommit.h"

// The batch page's Run: the layout's program in one setting, or a long layout's board
// in two, setting 1 first and setting 2 after the slide (BatchSettingsFlow.h).

namespace torvelix {

bool BatchPageController::run()
{
    BatchSession& batch = m_batch;
    m_runStatus.clear();
    if (m_session.readOnly) {
        m_operator.message(kReadOnlyRunMessage);
        return false;
    }
    if (batch.selectedLine < 0 || batch.selectedLayout < 0)
        return false;
    std::vector<BatchRecord>& layout = batch.store.layout(batch.selectedLayout);
    // Setting 2 of the layout whose setting 1 was written: its board waits on the table.
    if (m_ask == BatchSettingsFlow::Ask::Offer && m_settings.awaitsSetting2()) {
        if (m_settings.layoutIndex() == batch.selectedLayout)
            return writeSetting(2);
        const int waiting = m_settings.layoutIndex() + 1;
        if (!m_operator.askYesNo(CFormat("Setting 2 of layout %d is not written yet: its board waits on the table for "
                                         "it.\nRun layout %d instead? Layout %d then starts again from setting 1.",
                                         waiting, batch.selectedLayout + 1, waiting)))
            return false;
        m_settings.restart();
    }
    // Everything the run writes is written aside first and put in place together: the
    // program files, the program, the labels, the job list and the job file.
    FileCommit commit(m_session.startDirectory);
    const LayoutRunResult result =
        RunLayoutProgram(m_session, m_operator, layout, batch.selectedLayout, fixture(), commit,
                         m_settings.hook(m_session, m_operator, layout, batch.selectedLayout, fixture(), m_ask));
    if (result.twoSettings)
        return writeSetting(m_ask == BatchSettingsFlow::Ask::Setting2 ? 2 : 1);
    // A run that wrote no program marks nothing Finished and saves nothing: the layout
    // can be run again as it is.
    if (!result.produced) {
        if (result.refusedByCheck && m_session.check)
            m_runStatus = NothingWrittenStatus(*m_session.check);
        else if (!result.refusal.empty())
            m_runStatus = "Nothing written: " + result.refusal.substr(0, result.refusal.find('\n'));
        else if (m_settings.planned() && !m_settings.planned()->ok())
            m_runStatus = "Nothing written: " + m_settings.planned()->settings.refusal;
        return false;
    }
    return putInPlace(commit, {result.program, result.stringers, result.boards, result.labelCopies});
}

bool BatchPageController::runSetting(int setting)
{
    m_ask = setting == 1 ? BatchSettingsFlow::Ask::Setting1 : BatchSettingsFlow::Ask::Setting2;
    m_settings.restart();
    const bool written = run();
    m_ask = BatchSettingsFlow::Ask::Offer;
    return written;
}

const std::optional<LayoutSettings>& BatchPageController::planSettings()
{
    m_ask = BatchSettingsFlow::Ask::PlanOnly;
    m_settings.restart();
    run();
    m_ask = BatchSettingsFlow::Ask::Offer;
    return m_settings.planned();
}

const LayoutSettings* BatchPageController::settingsOf(int layoutIndex) const
{
    if (m_settings.awaitsSetting2() && m_settings.layoutIndex() == layoutIndex)
        return &*m_settings.plan();
    const std::optional<LayoutSettings>& last = m_settings.lastWritten();
    return last && last->layoutIndex == layoutIndex ? &*last : nullptr;
}

std::string BatchPageController::settingsLine() const { return m_settings.nextLine(m_batch.selectedLayout); }

std::string BatchPageController::runLabel() const
{
    return m_settings.awaitsSetting2() && m_settings.layoutIndex() == m_batch.selectedLayout ? "Run Setting 2"
                                                                                                      : "Run";
}

bool BatchPageController::writeSetting(int setting)
{
    std::vector<BatchRecord>& layout = m_batch.store.layout(m_batch.selectedLayout);
    FileCommit commit(m_session.startDirectory);
    const std::optional<BatchSettingsFlow::Staged> staged =
        m_settings.stage(m_session, m_operator, layout, setting, fixture(), commit, m_runStatus);
    if (!staged)
        return false;
    if (!putInPlace(commit, {staged->program, staged->stringers, staged->boards, staged->labelCopies, setting == 2,
                             setting}))
        return false;
    m_settings.written(setting);
    if (setting == 1)
        m_runStatus += ". Next: " + staged->instruction;
    return true;
}

} // namespace torvelix
