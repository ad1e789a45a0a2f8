/*
 * Paints the list frame's grid into images and checks their pixels: row colours, check boxes, text
 * layout, serial numbers, pending rows and selection. The fixture plays the host: it creates the
 * shared settings block, writes the colours into it and only then attaches the module to it. A
 * test loads rows, shows the frame, moves the current row and takes a shot, since the colour of a
 * row depends on its number and on whether it is current. Cell rectangles go stale when widths or
 * columns change, so they are looked up again after such a change.
 */
#include "ListFrameFixture.h"
#include "core/SharedMemoryBlock.h"
#include "grid/GridCellDrawing.h"
#include "shared/SharedSettings.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;
using namespace fixture;

namespace {

// These four colours must differ from one another and from black, because the tests tell by the
// colour alone what was painted.
const QColor BackColor(250, 250, 240);
const QColor EvenRowColor(220, 235, 255);
const QColor SelectedColor(255, 230, 150);
const QColor PendingFontColor(200, 0, 0);

// A list frame in a host that publishes its settings block with the colours above.
class PaintedFrame : public ListFrameTest {
protected:
    // The order matters: setColor writes through host, so the block must exist first, and the
    // colours are in place before the module attaches.
    PaintedFrame()
    {
        host.emplace(
            SharedMemoryBlock::openOrCreate(sharedSettingsBlockName(hostHandle()), SharedSettingsSize));
        setColor(GridBackColorOffset, BackColor);
        setColor(GridEvenRowColorOffset, EvenRowColor);
        setColor(GridSelectedColorOffset, SelectedColor);
        setColor(GridPendingFontColorOffset, PendingFontColor);
        AttachSharedSettings(hostHandle());
        frame->SetLookField(u"vc_code"_s);
    }
    // This body runs before the members are destroyed, so the module lets go of the settings while
    // the host's block still exists.
    ~PaintedFrame() override { ReleaseSharedSettings(); }

    // Negative, so that no host's handle (a process id) is met.
    static std::int32_t hostHandle() { return -4 * std::int32_t(QCoreApplication::applicationPid()) - 3; }

    // Stores red in the lowest byte, then green, then blue, with a zero on top. SelectedColor
    // (255, 230, 150) becomes the bytes FF E6 96 00.
    void setColor(std::size_t offset, const QColor& color)
    {
        const std::uint32_t value = std::uint32_t(color.red()) | std::uint32_t(color.green()) << 8 |
                                    std::uint32_t(color.blue()) << 16;
        // Writing byte by byte gives the same layout on any processor and needs no alignment of
        // the offset.
        auto* bytes = static_cast<std::uint8_t*>(host->data()) + offset;
        for (int i = 0; i < 4; ++i)
            bytes[i] = std::uint8_t(value >> (8 * i));
    }

    TDBGridEh* grid() const { return frame->DBGridEh1; }
    // Rows count from 1, as row 0 is the title. The indicator offset is added at each call because
    // it changes when serial numbers are shown. The field must have a column.
    QRect cell(const char16_t* field, int row) const
    {
        return grid()->CellRect(grid()->Columns().FindByFieldName(field)->Index() + grid()->IndicatorOffset(),
                                row);
    }
    // Grabbing renders the grid anew, so a shot shows a changed setting without waiting for a
    // repaint.
    QImage shot() const { return grid()->grab().toImage(); }
    // The background of a row, taken where the name column has no text.
    static QColor backgroundAt(const QImage& image, const QRect& cell)
    {
        // QRect::right() is the last pixel inside the cell, so in a cell 64 wide this reads offset
        // 61.
        return image.pixelColor(cell.right() - 2, cell.center().y());
    }
    // Names the background of each row in order, from a single shot. A colour outside the three
    // known ones appears as its hex name, so a failure shows what was really painted.
    QString rowBackgrounds() const
    {
        const QImage image = shot();
        QStringList names;
        for (int row = 1; row <= dataSet.RecordCount(); ++row) {
            const QColor color = backgroundAt(image, cell(u"vc_name", row));
            names << (color == BackColor       ? u"back"_s
                      : color == EvenRowColor  ? u"even"_s
                      : color == SelectedColor ? u"selected"_s
                                               : color.name());
        }
        return names.join(u' ');
    }

    // Empty until the constructor body fills it; it then holds the block for the whole test.
    std::optional<SharedMemoryBlock> host;
};

// The pixels of a cell that differ from its background, counted.
int inkOf(const QImage& image, const QRect& cell)
{
    // The bottom right pixel stands for the background, so the text must not reach that corner.
    const QColor background = image.pixelColor(cell.right(), cell.bottom());
    int ink = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x)
            ink += image.pixelColor(x, y) != background ? 1 : 0;
    }
    return ink;
}

// Looks for an exact match, so the blended pixels at the edges of smooth text don't count; one
// fully coloured pixel is enough.
bool hasPixelOf(const QImage& image, const QRect& cell, const QColor& color)
{
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

TEST_F(PaintedFrame, RowsTakeTheHostsColoursAtEveryPaint)
{
    load(fourRows());
    show();
    // B is row 2, which is also even: the selected colour must win over the even one.
    moveTo(u"B"_s);
    EXPECT_EQ(rowBackgrounds(), u"back selected back even");
    moveTo(u"D"_s);
    EXPECT_EQ(rowBackgrounds(), u"back even back selected") << "the current row, whatever its number";
    const QImage image = shot();
    EXPECT_TRUE(hasPixelOf(image, cell(u"vc_name", 1), Qt::black)) << "the text is black";
    EXPECT_TRUE(hasPixelOf(image, cell(u"vc_name", 4), Qt::black));

    // The block is changed after attaching and without a refresh, so the new colour shows only if
    // it is read at paint time. Row 3 is odd and not current, hence it uses the back colour.
    const QColor changed(10, 120, 10);
    setColor(GridBackColorOffset, changed);
    EXPECT_EQ(backgroundAt(shot(), cell(u"vc_name", 3)), changed);
}

// Without the host's block, or with a block of no colours (the one the module makes when the
// host publishes none, or a host's without them), the grid's palette stands in.
TEST_F(PaintedFrame, WithoutTheHostsColoursTheGridsPaletteStandsIn)
{
    load(fourRows());
    show();
    moveTo(u"B"_s);
    for (const bool attached : {false, true}) {
        SCOPED_TRACE(attached ? "a block of zeros" : "no block");
        // The second pass calls this with nothing attached any more, so a repeated release must do
        // no harm.
        ReleaseSharedSettings();
        if (attached) {
            // Black packs to zero, so this clears the colours that the constructor wrote into the
            // same block before the module attaches to it again.
            for (std::size_t offset : {GridBackColorOffset, GridEvenRowColorOffset, GridSelectedColorOffset,
                                       GridPendingFontColorOffset})
                setColor(offset, QColor(Qt::black));
            AttachSharedSettings(hostHandle());
            ASSERT_NE(SharedSettings(), nullptr);
        }
        const QPalette& palette = grid()->palette();
        const QImage image = shot();
        EXPECT_EQ(backgroundAt(image, cell(u"vc_name", 1)), palette.color(QPalette::Base));
        EXPECT_EQ(backgroundAt(image, cell(u"vc_name", 2)), palette.color(QPalette::Highlight));
        EXPECT_EQ(backgroundAt(image, cell(u"vc_name", 4)), palette.color(QPalette::AlternateBase));
        // With the host's colours the text of the current row is black; on the palette's highlight
        // it must take the matching text colour.
        EXPECT_TRUE(hasPixelOf(image, cell(u"vc_name", 2), palette.color(QPalette::HighlightedText)));
    }
}

TEST_F(PaintedFrame, CheckBoxesAreThirteenPixelsCentredOrAsWideAsANarrowerCell)
{
    load(fourRows());
    show();
    // Keeps row 3, which is measured below, neither current nor even, so its background is
    // BackColor.
    moveTo(u"A"_s);
    TColumnEh* part = grid()->Columns().FindByFieldName(u"l_part");
    part->SetKeyList({u"1"_s, u"2"_s});
    part->SetCheckboxes(true);
    // A 13-pixel box in a 40-pixel cell leaves 27 over, of which 14 go to the left: columns 14 to
    // 26. A cell of 10 is narrower than the box, which then fills columns 0 to 9.
    struct Case {
        int width;
        int left;  // the box's first and last column, from the cell's left
        int right; // (its rows are 2 to 14 of a 17-pixel row)
    };
    for (const Case c : {Case{10, 0, 9}, Case{13, 0, 12}, Case{40, 14, 26}}) {
        part->SetWidth(c.width);
        // Fetched after SetWidth, since the new width changes the rectangle.
        const QRect box = cell(u"l_part", 3);
        ASSERT_EQ(box.width(), c.width);
        ASSERT_EQ(box.height(), 17);
        const QImage image = shot();
        const QColor background = image.pixelColor(box.topLeft());
        ASSERT_EQ(background, BackColor);
        auto inked = [&](int x, int y) {
            return image.pixelColor(box.left() + x, box.top() + y) != background;
        };
        // Stays -1 when nothing is drawn, which fails both checks below.
        int first = -1;
        int last = -1;
        for (int x = 0; x < box.width(); ++x) {
            // The middle row of the cell crosses both upright sides of the box, so the first and
            // last inked pixels are its edges.
            if (inked(x, box.height() / 2)) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        EXPECT_EQ(first, c.left) << c.width;
        EXPECT_EQ(last, c.right) << c.width;
        // Follows the box's left side down: rows 1 and 15 are still background, rows 2 and 14 are
        // its ends.
        EXPECT_FALSE(inked(c.left, 1)) << c.width;
        EXPECT_TRUE(inked(c.left, 2)) << c.width;
        EXPECT_TRUE(inked(c.left, 14)) << c.width;
        EXPECT_FALSE(inked(c.left, 15)) << c.width;
    }
    // Black marks the tick alone: the empty box of row B must hold no black pixel, so the outline
    // has to be drawn in another colour.
    const QImage image = shot();
    EXPECT_TRUE(hasPixelOf(image, cell(u"l_part", 3), Qt::black)) << "row C (part 1) is ticked";
    EXPECT_FALSE(hasPixelOf(image, cell(u"l_part", 2), Qt::black)) << "row B (part 2) is not";
}

TEST_F(PaintedFrame, TextCellsKeepTheirMarginsAlignmentAndWrap)
{
    // The only row is also the current one, so its background is SelectedColor throughout this
    // test.
    load({{u"A"_s, u"甲 乙 丙 丁 戊 己 庚"_s, 1, u"1"_s, u"ha"_s}});
    show();
    TColumnEh* name = grid()->Columns().FindByFieldName(u"vc_name");
    name->SetWidth(40);
    grid()->SetDefaultRowHeight(40);
    const QRect area = cell(u"vc_name", 1);
    // Gives the first and last pixel row with ink, counted from the top of the cell, or -1 for
    // both if the cell is blank. One inked pixel settles a row, hence the break.
    const auto inkRows = [&](const QImage& image) {
        int first = -1;
        int last = -1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (image.pixelColor(x, y) != SelectedColor) {
                    first = first < 0 ? y - area.top() : first;
                    last = y - area.top();
                    break;
                }
            }
        }
        return std::pair{first, last};
    };
    const auto [lineTop, lineBottom] = inkRows(shot());
    EXPECT_GT(lineTop, 10) << "one line, centred in the height";
    EXPECT_LT(lineBottom - lineTop, 17);

    name->SetWordWrap(true);
    const QImage wrapped = shot();
    const auto [wrapTop, wrapBottom] = inkRows(wrapped);
    // The start is compared with the unwrapped line: if that began at 13, the wrapped text must
    // begin above 5.
    EXPECT_LT(wrapTop, lineTop - 8) << "wrapped text starts at the top";
    EXPECT_GT(wrapBottom - wrapTop, 17) << "over more than one line";
    // The two outermost pixel columns on each side, offsets 0, 1, 38 and 39 of the 40, must stay
    // free of text over the full height.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (const int x : {area.left(), area.left() + 1, area.right() - 1, area.right()})
            ASSERT_EQ(wrapped.pixelColor(x, y), SelectedColor) << "margin at " << x - area.left();
    }
}

// The serial-number cell as the frame should have drawn it: the number centred in a one-line cell.
QImage expectedSerialCell(const QImage& like, const QRect& cell, int number, const QFont& font,
                          const QColor& back)
{
    // Images of different formats don't compare equal, so the format is taken from the shot. The
    // pixels of a new image are undefined until it is filled.
    QImage image(cell.size(), like.format());
    image.fill(back);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Drawn from the origin, because the copy of the cell that it is compared with starts there
    // too.
    drawCellText(painter, QRect(QPoint(), cell.size()), QString::number(number), Qt::AlignHCenter, false,
                 false);
    return image;
}

TEST_F(PaintedFrame, SerialNumbersReplaceTheIndicatorWithTheHighlightedNumberBold)
{
    load(fourRows());
    show();
    moveTo(u"B"_s);
    frame->SetbShowSerialNO(true);

    const TColumnEh* serial = grid()->Columns()[0];
    EXPECT_EQ(serial->FieldName(), u"_SerialNO");
    EXPECT_EQ(serial->Title().Caption(), u"序号");
    // Equal minimum and maximum widths pin the column at 30 pixels.
    EXPECT_EQ((QList<int>{serial->Width(), serial->MinWidth(), serial->MaxWidth()}),
              (QList<int>{30, 30, 30}));
    EXPECT_EQ(serial->Alignment(), Qt::AlignHCenter);
    EXPECT_EQ(grid()->FrozenCols(), 1);
    EXPECT_EQ(grid()->IndicatorOffset(), 0);

    const QImage image = shot();
    QFont bold = grid()->font();
    bold.setBold(true);
    for (int row = 1; row <= 4; ++row) {
        const QRect area = cell(u"_SerialNO", row);
        const bool current = row == 2;
        // Row 2 is both current and even, so the current row is tested first.
        const QImage expected = expectedSerialCell(image, area, row, current ? bold : grid()->font(),
                                                   current        ? SelectedColor
                                                   : row % 2 == 0 ? EvenRowColor
                                                                  : BackColor);
        EXPECT_EQ(image.copy(area), expected) << "row " << row;
    }
    // The earlier shot, with B current, is kept for comparison. Each count is taken against the
    // cell's own background, so the change of row colour doesn't disturb it; only the weight of
    // the digit does.
    moveTo(u"C"_s);
    EXPECT_LT(inkOf(shot(), cell(u"_SerialNO", 2)), inkOf(image, cell(u"_SerialNO", 2)))
        << "the number of a row that is not highlighted is not bold";

    frame->SetbShowSerialNO(false);
    EXPECT_EQ(frame->FindColumn(u"_SerialNO"_s, false), nullptr);
    EXPECT_EQ(grid()->FrozenCols(), 0);
    EXPECT_EQ(grid()->IndicatorOffset(), 0) << "the indicator does not come back";
}

TEST_F(PaintedFrame, SerialNumbersStopTitleSortingUntilSortEnabledIsWrittenAgain)
{
    frame->SetSortEnabled(true);
    load(rowsOf(fourRows(), u"BADC"_s));
    show();
    frame->SetbShowSerialNO(true);
    // Clicks row 0, the title. The column is looked up at the click, because the serial column has
    // moved vc_code one place to the right.
    const auto clickTitle = [this] {
        clickCell(grid()->Columns().FindByFieldName(u"vc_code")->Index() + grid()->IndicatorOffset(), 0);
    };

    clickTitle();
    EXPECT_EQ(shownCodes(), u"BADC");
    // The property still reads true although the titles no longer react, so it can't be used to
    // tell whether sorting works at the moment.
    EXPECT_TRUE(frame->SortEnabled());
    EXPECT_FALSE(grid()->TitleButtons());

    // SortEnabled already reads true here, so false is written first to make the second write a
    // real change.
    frame->SetSortEnabled(false);
    frame->SetSortEnabled(true);
    clickTitle();
    EXPECT_EQ(shownCodes(), u"ABCD");
}

// Rows in every record state, and one without a state.
RecordsetPtr stateTable()
{
    RecordsetPtr rs = Recordset::create();
    rs->appendField(keyField(u"vc_code"_s, AdoType::VarWChar));
    rs->appendField(keyField(u"vc_name"_s, AdoType::VarWChar));
    rs->appendField(keyField(u"state"_s, AdoType::Integer));
    rs->open();
    const QString names = u"甲乙丙丁戊己庚"_s;
    // Row n holds state n - 1, from A with 0 to F with 5; G gets an empty value instead of a
    // state.
    for (int state = 0; state <= 6; ++state) {
        rs->addNew();
        rs->setValues({{0, QString(QChar(u'A' + state))},
                       {1, QString(names.at(state))},
                       {2, state < 6 ? Variant(state) : Variant()}});
    }
    return rs;
}

TEST_F(PaintedFrame, RowsWaitingForVerificationUseThePendingFontColour)
{
    frame->SetOnRefresh([this](TDataSet*& shown) {
        dataSet.SetRecordset(stateTable());
        shown = &dataSet;
    });
    frame->RefreshData();
    show();
    // One letter for each row: p for the pending colour, b for black, ? for neither. The pending
    // colour is looked for first, so it decides if both occur.
    const auto fontColours = [this] {
        const QImage image = shot();
        QString colours;
        for (int row = 1; row <= dataSet.RecordCount(); ++row) {
            const QRect name = cell(u"vc_name", row);
            colours += hasPixelOf(image, name, PendingFontColor) ? u'p'
                       : hasPixelOf(image, name, Qt::black)      ? u'b'
                                                                 : u'?';
        }
        return colours;
    };
    EXPECT_EQ(fontColours(), u"bbbbbbb") << "black while verification is off";
    frame->SetVerifyEnabled(true);
    // Only state 1, in row 2, stays black; the other states and the empty one count as pending.
    EXPECT_EQ(fontColours(), u"pbppppp") << "states 0 to 5, then none (which reads as 0)";

    // The new table has no state field. Verification is still on, so black here comes from the
    // missing field and not from the switch.
    frame->SetOnRefresh([this](TDataSet*& shown) {
        dataSet.SetRecordset(keyTable(fourRows()));
        shown = &dataSet;
    });
    frame->RefreshData();
    EXPECT_EQ(fontColours(), u"bbbb") << "rows without a state are black";
}

TEST_F(PaintedFrame, SelectedRowsAreHighlightedAndTheBoxesOfVetoedRowsGreyed)
{
    frame->SetLookField(u"h_key"_s); // a hidden column: ids come from the rows being painted
    load(fourRows());
    show();
    // C must be current before multi-select is turned on: it is then already selected, and the
    // single click on row 1 brings the count to two.
    moveTo(u"C"_s);
    frame->SetMultiSelect(true);
    // Looked up only after SetMultiSelect, with false so that a missing selection column isn't
    // added by the lookup.
    const int selectColumn = frame->FindColumn(u"_Select"_s, false)->Index() + grid()->IndicatorOffset();
    clickCell(selectColumn, 1);
    ASSERT_EQ(frame->SelectedNodes()->Count(), 2);
    moveTo(u"B"_s);
    EXPECT_EQ(rowBackgrounds(), u"selected even selected even") << "the current row B is not selected";

    // Set after the rows were selected, so the veto must be asked for at painting. It compares
    // with hc, the hidden key of row C, because the look field is h_key.
    frame->SetOnCanSelect(
        [](const Variant& nodeID, bool& canSelect) { canSelect = nodeID != Variant(u"hc"_s); });
    const QImage image = shot();
    const QRect ticked = checkBoxRect(cell(u"_Select", 1));
    const QRect vetoed = checkBoxRect(cell(u"_Select", 3));
    EXPECT_TRUE(hasPixelOf(image, ticked, Qt::black)) << "A is ticked";
    EXPECT_FALSE(hasPixelOf(image, vetoed, Qt::black)) << "C is selected, but its box is empty";
    EXPECT_EQ(image.pixelColor(vetoed.center()), QColor(0xF0, 0xF0, 0xF0)) << "and greyed";
    // B is neither selected nor vetoed: its empty box stays white, which sets it apart from the
    // grey one.
    EXPECT_EQ(image.pixelColor(checkBoxRect(cell(u"_Select", 2)).center()), QColor(Qt::white));
}

} // namespace
