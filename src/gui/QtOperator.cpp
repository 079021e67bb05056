#include "QtOperator.h"

#include "CMainSheet.h"
#include "CPasswordDlg.h"
#include "CSetupDlg.h"
#include "shared/PageSession.h"

#include <QFileDialog>
#include <QMessageBox>

namespace torvelix {

QtOperator::QtOperator(PageSession& session, QWidget* parent, std::function<QWidget*(FieldId)> focus)
    : m_session(session)
    , m_parent(parent)
    , m_focus(std::move(focus))
{
}

void QtOperator::message(std::string_view text, Icon icon)
{
    if (m_quiet)
        return;
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    m_parent->window()->windowTitle(), QString::fromUtf8(text.data(), static_cast<int>(text.size())),
                    QMessageBox::Ok, m_parent);
    box.exec();
}

bool QtOperator::askYesNo(std::string_view question)
{
    return QMessageBox::question(m_parent, m_parent->window()->windowTitle(),
                                 QString::fromUtf8(question.data(), static_cast<int>(question.size())),
                                 QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

bool QtOperator::askWriteAnyway(std::string_view question)
{
    // A program the check found errors in: No is the answer Enter gives.
    QMessageBox box(QMessageBox::Warning, m_parent->window()->windowTitle(),
                    QString::fromUtf8(question.data(), static_cast<int>(question.size())),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setObjectName("checkQuestion");
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

namespace {

QString filterText(const FileDialog& dialog)
{
    QStringList filters;
    for (const FileFilter& filter : dialog.filters) {
        // The text shows the pattern; the dialog matches the pattern in either case.
        QString text = QString::fromStdString(filter.text);
        const QString pattern = QString::fromStdString(filter.pattern);
        if (!text.contains(pattern, Qt::CaseInsensitive))
            text += " (" + pattern + ")";
        filters << text;
    }
    return filters.join(";;");
}

std::optional<std::filesystem::path> chosen(const QString& file)
{
    if (file.isEmpty())
        return std::nullopt;
    return std::filesystem::path(file.toStdString());
}

} // namespace

std::optional<std::filesystem::path> QtOperator::chooseSaveFile(const FileDialog& dialog)
{
    const QString start = QString::fromStdString((dialog.folder / dialog.fileName).string());
    QFileDialog::Options options;
    if (!dialog.askBeforeReplacing)
        options |= QFileDialog::DontConfirmOverwrite;
    std::optional<std::filesystem::path> file =
        chosen(QFileDialog::getSaveFileName(m_parent, QString(), start, filterText(dialog), nullptr, options));
    if (file)
        m_lastSaved = *file;
    return file;
}

std::optional<std::filesystem::path> QtOperator::chooseOpenFile(const FileDialog& dialog)
{
    const QString start = QString::fromStdString(dialog.folder.string());
    return chosen(QFileDialog::getOpenFileName(m_parent, QString(), start, filterText(dialog)));
}

void QtOperator::focusField(FieldId field)
{
    if (m_quiet)
        return;
    if (QWidget* widget = m_focus ? m_focus(field) : nullptr)
        widget->setFocus();
}

PasswordAnswer QtOperator::askPassword()
{
    CPasswordDlg dialog(m_session, m_parent);
    return dialog.ask();
}

void QtOperator::runSetupDialog()
{
    CSetupDlg dialog(m_session, m_parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The preview pane is made again for the table the dialog stored: after OK, and
    // after Cancel when a save during this opening (a list change, Add) already stored it.
    if (accepted || dialog.controller().previewDue()) {
        if (auto* sheet = qobject_cast<CMainSheet*>(m_parent->window()))
            sheet->rebuildPreview();
    }
}

void QtOperator::runConfigurationDialog()
{
    if (!configurationDialog)
        return;
    // The dialog stores what its checks and loads accept as it goes; Cancel puts back
    // everything as it was when it opened (a file it saved stays saved).
    const StringerSettings stringer = m_session.stringer;
    const PageJobs pages = m_session.pages;
    if (!configurationDialog()) {
        m_session.stringer = stringer;
        m_session.pages = pages;
    }
}

void QtOperator::minimiseWindow()
{
    m_parent->window()->showMinimized();
}

void QtOperator::closeApplication()
{
    // Once the Run that asks for it has finished: a close while a Run is under way asks
    // the operator first, and this one is the Run's own.
    QMetaObject::invokeMethod(m_parent->window(), &QWidget::close, Qt::QueuedConnection);
}

} // namespace torvelix
