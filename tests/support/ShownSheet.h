#pragma once
// The window shown as the operator sees it, on the page it opens on.

#include "CMainSheet.h"

#include <QTabWidget>
#include <QtTest>

namespace torvelix::test {

// Shows sheet and waits until it is on screen: its page named name when that is the
// page the sheet opened on (the shop's last page), nullptr otherwise.
template <typename Page>
Page* ShowSheetOn(CMainSheet& sheet, const char* name)
{
    sheet.show();
    if (!QTest::qWaitForWindowExposed(&sheet))
        return nullptr;
    auto* page = sheet.findChild<Page*>(name);
    return page && sheet.pages()->currentWidget() == page ? page : nullptr;
}

} // namespace torvelix::test
