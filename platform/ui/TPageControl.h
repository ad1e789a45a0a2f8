#pragma once

#include "ui/TAction.h"
#include "ui/TControl.h"

#include <QTabWidget>

class TTabSheet;

// Pages behind tabs. The active page can be set by object or by index; OnChange runs when the
// user switches pages, not when the program does. The control owns its pages.
class TPageControl : public TControlOf<QTabWidget> {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent, const QString& name = {});

    int PageCount() const { return count(); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int index);

    TNotifyEvent OnChange;

private:
    friend class TTabSheet;
    void addSheet(TTabSheet* sheet);

    bool m_programmatic = false;
};

// One page of a page control; its caption is the tab's text, and its children align inside it.
class TTabSheet : public TControlOf<QWidget> {
    Q_OBJECT
public:
    // Appends the sheet to the page control.
    explicit TTabSheet(TPageControl* pageControl, const QString& name = {});

    TPageControl* PageControl() const { return m_pageControl; }
    int PageIndex() const;
    QString Caption() const;
    void SetCaption(const QString& caption);
    bool TabVisible() const;
    void SetTabVisible(bool visible);

private:
    TPageControl* m_pageControl;
};
