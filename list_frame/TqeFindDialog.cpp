/*
 * Builds a modal find window in code and passes on the presses of its find button. The constructor
 * places the rows from top to bottom, each lower one from the bottom edge of the row above, in
 * units measured from the window's font. The owner adds the fields, sets the text and the starting
 * field, then calls Execute. FindText and FieldName read the controls directly, so a find handler
 * gets what is entered at that moment.
 */
#include "list_frame/TqeFindDialog.h"

#include "Qectrls.h"
#include "core/TextUtils.h"
#include "shared/qePubUtils.h"
#include "ui/TApplication.h"
#include "ui/TButton.h"
#include "ui/TForm.h"
#include "ui/TLabel.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxFindLength = 255;
constexpr int FieldDropDownCount = 24;

// The window's font unit: the mean width of the letters and their height.
struct FontUnits {
    int x;
    int y;

    explicit FontUnits(const QFont& font)
    {
        const QString letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_s;
        const QFontMetrics metrics(font);
        // Integer division drops the fraction: 390 pixels for the 52 letters give 7, not 7.5.
        x = metrics.horizontalAdvance(letters) / int(letters.size());
        y = metrics.height();
    }
    // n·unit/divisor rounded to the nearest pixel, halves up.
    static int scaled(int n, int unit, int divisor)
    {
        // With x = 7, h(50) is (350 + 2) / 4 = 88, for an exact 87.5. The product is taken in 64
        // bits so that it cannot overflow; the rounding holds for n of zero or more, as the
        // division truncates toward zero.
        return int((qint64(n) * unit + divisor / 2) / divisor);
    }
    int h(int n) const { return scaled(n, x, 4); }
    int v(int n) const { return scaled(n, y, 8); }
};

int bottomOf(const QWidget* control)
{
    return control->y() + control->height();
}

bool isBlankOrControl(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

} // namespace

TqeFindDialog::TqeFindDialog(QObject* AOwner) : QObject(AOwner), FForm(new TForm(this, u"FForm"_s))
{
    // The font has to be set before the units are measured, or the layout would fit another font.
    if (const QWidget* mainForm = TApplication::instance().MainForm())
        FForm->setFont(mainForm->font());
    const FontUnits units(FForm->font());

    FForm->SetBorderStyle(bsDialog);
    FForm->SetCaption(u"查找"_s);

    auto* findLabel = new TLabel(FForm, u"lblFindText"_s);
    findLabel->SetCaption(u"查找内容"_s);
    findLabel->SetBounds(units.h(8), units.v(12), findLabel->Width(), findLabel->Height());

    FFindEdit = new QLineEdit(FForm);
    FFindEdit->setObjectName(u"FFindEdit"_s);
    FFindEdit->setMaxLength(MaxFindLength);
    setBounds(FFindEdit, units.h(48), units.v(12) - 4, units.h(124), FFindEdit->sizeHint().height());

    auto* scopeLabel = new TLabel(FForm, u"lblFindScope"_s);
    scopeLabel->SetCaption(u"查找范围"_s);
    // Starts 4 pixels lower than the box beside it (16 against 12), the same offset as in the row
    // above.
    scopeLabel->SetBounds(units.h(8), bottomOf(FFindEdit) + 16, scopeLabel->Width(), scopeLabel->Height());

    FFieldBox = new TqeComboBoxValue(FForm);
    FFieldBox->setObjectName(u"FFieldBox"_s);
    FFieldBox->SetDropDownCount(FieldDropDownCount);
    setBounds(FFieldBox, units.h(48), bottomOf(FFindEdit) + 12, units.h(124), FFieldBox->sizeHint().height());

    const int buttonTop = bottomOf(FFieldBox) + 15;
    auto* findButton = new TButton(FForm, u"btnFind"_s);
    findButton->SetCaption(u"查找"_s);
    findButton->SetBounds(units.h(63), buttonTop, units.h(50), units.v(14));
    findButton->SetDefault(true);
    findButton->OnClick = [this](QObject*) { findClick(); };

    auto* cancelButton = new TButton(FForm, u"btnCancel"_s);
    cancelButton->SetCaption(u"取消"_s);
    cancelButton->SetBounds(units.h(117), buttonTop, units.h(50), units.v(14));
    cancelButton->SetCancel(true);
    cancelButton->SetModalResult(mrCancel);

    // The cancel button ends at 117 + 50 = 167 units, which leaves about 13 units as the right
    // margin.
    FForm->SetClientSize(units.h(180), bottomOf(cancelButton) + 13);
    const QRect screen = FForm->screen()->availableGeometry();
    // Needs the final client size: subtracting the centre of the form's own rectangle turns the
    // screen's centre into a top-left corner.
    FForm->move(screen.center() - FForm->rect().center());
    FFindEdit->setFocus();
    SkinForm(FForm, 0);
}

TqeFindDialog::~TqeFindDialog() = default;

void TqeFindDialog::AddField(const QString& FieldName, const QString& Caption)
{
    FFieldBox->AddItemValue(Caption, FieldName);
}

void TqeFindDialog::SetFindText(const QString& Text)
{
    FFindEdit->setText(Text);
    FFindEdit->selectAll();
}

void TqeFindDialog::SelectField(const QString& FieldName)
{
    FFieldBox->SetValue(FieldName);
    // With no entries at all, nothing is selected and the text stays, so the fields have to be
    // added first. A text set after this call is not emptied.
    if (FFieldBox->ItemIndex() < 0 && FFieldBox->count() > 0) {
        FFieldBox->SetItemIndex(0);
        FFindEdit->clear();
    }
}

void TqeFindDialog::Execute()
{
    FForm->ShowModal();
}

QString TqeFindDialog::FindText() const
{
    const QString text = FFindEdit->text();
    return trimmedWhere(text, isBlankOrControl).toString();
}

QString TqeFindDialog::FieldName() const
{
    return FFieldBox->Value();
}

void TqeFindDialog::findClick()
{
    if (m_OnFind) {
        const TNotifyEvent handler = m_OnFind; // a copy: the handler may replace itself
        handler(this);
    }
}
