/*
 * Wraps a tab widget whose sheets add themselves on construction and then reach their tab text and
 * visibility through their current index. Page changes made through the setters here raise
 * m_programmatic, which keeps the currentChanged handler from running OnChange.
 */
#include "ui/TPageControl.h"

#include "core/HandlerErrors.h"

#include <QScopedValueRollback>

TPageControl::TPageControl(QWidget* parent, const QString& name) : TControlOf<QTabWidget>(parent, name)
{
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!m_programmatic && OnChange)
            runHandler([this] {
                // Calls a copy, so the handler may assign OnChange while it runs.
                const TNotifyEvent handler = OnChange;
                handler(this);
            });
    });
}

TTabSheet* TPageControl::Pages(int index) const
{
    return qobject_cast<TTabSheet*>(widget(index));
}

TTabSheet* TPageControl::ActivePage() const
{
    return qobject_cast<TTabSheet*>(currentWidget());
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    // The signal arrives during the call below, and the guard restores the earlier value on
    // leaving the scope.
    const QScopedValueRollback guard(m_programmatic, true);
    setCurrentWidget(page);
}

void TPageControl::SetActivePageIndex(int index)
{
    const QScopedValueRollback guard(m_programmatic, true);
    setCurrentIndex(index);
}

void TPageControl::addSheet(TTabSheet* sheet)
{
    // Adding the first tab makes it current, which also emits currentChanged.
    const QScopedValueRollback guard(m_programmatic, true);
    addTab(sheet, QString());
}

TTabSheet::TTabSheet(TPageControl* pageControl, const QString& name)
    : TControlOf<QWidget>(nullptr, name), m_pageControl(pageControl)
{
    pageControl->addSheet(this);
}

int TTabSheet::PageIndex() const
{
    // Looked up on each call, so it stays right when tabs move.
    return m_pageControl->indexOf(this);
}

QString TTabSheet::Caption() const
{
    return m_pageControl->tabText(PageIndex());
}

void TTabSheet::SetCaption(const QString& caption)
{
    m_pageControl->setTabText(PageIndex(), caption);
}

bool TTabSheet::TabVisible() const
{
    return m_pageControl->isTabVisible(PageIndex());
}

void TTabSheet::SetTabVisible(bool visible)
{
    m_pageControl->setTabVisible(PageIndex(), visible);
}
