// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/DesignBrowser.h"

#include "commands/DesignSearch.h"
#include "design/DesignCurve.h"
#include "design/Outline.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Lists the stored designs that match a typed filter, each row drawn from its record, and lets the
// user choose, delete or bring back one. Dialog and list model share one DesignSearch: a new
// filter restarts it and finds a first screenful, then a timer carries the search on in parts
// between events. After each step of the search the model has to be told, by reset() for a new
// search or grow() for more matches, since the view knows only the rows announced to it. Deleting
// and restoring go through the caller's functions, after which the search is loaded again.
constexpr int RowHeight = 76;
constexpr int DrawingWidth = 150;
// The first screenful, found before the list shows.
constexpr int32_t FirstMatches = 64;
// Designs looked at per part of the count between events.
constexpr int64_t CountPart = 200000;

// A station outline's curve, the nose to the right, scaled to fit `box`
// with its proportions kept.
QPainterPath curveIn(const CurveChain& curve, const QRectF& box)
{
    const CurveExtent& extent = curve.extent();
    // The lower bounds keep a curve without width or height from dividing by zero.
    const double scale =
        std::min(box.width() / std::max(1e-9, extent.width()), box.height() / std::max(1e-9, extent.height()));
    const QPointF middle((extent.left + extent.right) / 2, (extent.bottom + extent.top) / 2);
    // The curve's y grows upwards and the painter's downwards, hence the reversed difference in y.
    auto at = [&](QPointF p) { return box.center() + QPointF(p.x() - middle.x(), middle.y() - p.y()) * scale; };
    QPainterPath path(at(curve.segment(0).p0));
    for (const Cubic& c : curve.segments())
        path.cubicTo(at(c.p1), at(c.p2), at(c.p3));
    return path;
}

// The outline of `sliders` as the main window computes it, scaled to fit
// `box` with its proportions kept.
QPainterPath outlineIn(const Sliders& sliders, const QRectF& box)
{
    if (sliders.Stations)
        return curveIn(DesignCurve(sliders), box);
    const Outline points = ComputeOutline(ClampedToRanges(sliders));
    // The bounds take in the control points too. A Bezier curve stays within the hull of its
    // points, so it cannot leave the box, though it may not fill it.
    double left = points[0].X, right = left, top = points[0].Y, bottom = top;
    for (const TPoint& p : points) {
        left = std::min<double>(left, p.X);
        right = std::max<double>(right, p.X);
        top = std::min<double>(top, p.Y);
        bottom = std::max<double>(bottom, p.Y);
    }
    // The tighter direction wins: a spread of 1380 by 320 in a box of 138 by 64 allows 0.1 and
    // 0.2, so 0.1 is used for both.
    const double scale =
        std::min(box.width() / std::max(1.0, right - left), box.height() / std::max(1.0, bottom - top));
    const QPointF origin(box.center().x() - scale * (left + right) / 2, box.center().y() - scale * (top + bottom) / 2);
    auto at = [&](int i) { return origin + QPointF(scale * points[size_t(i)].X, scale * points[size_t(i)].Y); };
    QPainterPath path(at(0));
    // Each cubic starts where the last one ended and takes three more points: with 13 points, `i`
    // is 1, 4, 7 and 10.
    for (int i = 1; i + 2 < int(points.size()); i += 3)
        path.cubicTo(at(i), at(i + 1), at(i + 2));
    return path;
}

} // namespace

// The matches of the search, one row each; a row's record is read when the
// view asks for it.
class DesignListModel : public QAbstractListModel {
public:
    // The whole record as raw bytes, for DesignDelegate, which rebuilds a BoardRecord from them.
    enum { RecordRole = Qt::UserRole };
    explicit DesignListModel(DesignSearch& search, QObject* parent) : QAbstractListModel(parent), search_(search) {}

    // A flat list: a valid parent is a row, and rows have no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : shown_; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Checked against the rows announced to the view, which may be fewer than the search has
        // found by now.
        if (!index.isValid() || index.row() >= shown_)
            return {};
        if (role != Qt::DisplayRole && role != RecordRole && role != Qt::AccessibleTextRole)
            return {};
        const std::optional<BoardRecord> record = search_.recordAt(index.row());
        if (!record)
            return {};
        if (role == RecordRole)
            return QVariant::fromValue(QByteArray(reinterpret_cast<const char*>(record->data()), BoardRecord::Size));
        QStringList lines{record->Name()};
        for (const QString& line : record->Descriptions())
            lines << line;
        return lines.join('\n');
    }

    // The search started anew.
    void reset()
    {
        // The count changes between the begin and end calls, as Qt requires, so the view never
        // sees a count it was not told of.
        beginResetModel();
        shown_ = search_.matches();
        endResetModel();
    }
    // The search found more.
    void grow()
    {
        // With nothing new the range below would end before it starts, which beginInsertRows does
        // not allow. From 64 rows to 70 it is 64 to 69.
        if (search_.matches() == shown_)
            return;
        beginInsertRows({}, shown_, search_.matches() - 1);
        shown_ = search_.matches();
        endInsertRows();
    }

private:
    DesignSearch& search_;
    // Rows the view knows of; it trails search_.matches() until reset() or grow() runs.
    int32_t shown_ = 0;
};

// A row: the outline's drawing, then the name in bold over the four lines.
class DesignDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {480, RowHeight}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QByteArray bytes = index.data(DesignListModel::RecordRole).toByteArray();
        // No record could be read, so the row stays blank.
        if (bytes.size() != BoardRecord::Size)
            return;
        BoardRecord record;
        std::copy(bytes.begin(), bytes.end(), record.data());
        // The view uses the same painter for other rows, so pen, font and render hint are put back
        // at the end.
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        const QColor ink = selected ? palette.highlightedText().color() : palette.text().color();

        const QRectF drawing(option.rect.left() + 6, option.rect.top() + 6, DrawingWidth - 12, RowHeight - 12);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(ink, 1.2));
        painter->drawPath(outlineIn(record.Positions(), drawing));

        const QRect text = option.rect.adjusted(DrawingWidth, 2, -4, -2);
        // One line for the name and four below it: 76 less the margins is 72, so each gets 14
        // pixels.
        const int line = text.height() / 5;
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(ink);
        painter->drawText(QRect(text.left(), text.top(), text.width(), line), Qt::AlignVCenter, record.Name());
        painter->setFont(option.font);
        for (int i = 0; i < BoardRecord::DescriptionLines; ++i)
            painter->drawText(QRect(text.left(), text.top() + line * (i + 1), text.width(), line), Qt::AlignVCenter,
                              record.Description(i));
        painter->restore();
    }
};

// The widgets, model and timer belong to the dialog through their parents, but `search` is held by
// reference and must outlive it. The first filterChanged() comes last because it uses the model,
// list, label and timer.
DesignBrowser::DesignBrowser(DesignSearch& search, const QString& title, Remove remove, Restore restore,
                             QWidget* parent)
    : QDialog(parent), search_(search), remove_(std::move(remove)), restore_(std::move(restore))
{
    setObjectName("DesignBrowser");
    setWindowTitle(title);
    resize(560, 640);
    auto* layout = new QVBoxLayout(this);
    filter_ = new QLineEdit(this);
    filter_->setObjectName("Filter");
    filter_->setPlaceholderText(tr("Type to find a name or description"));
    filter_->setClearButtonEnabled(true);
    filter_->setAccessibleName(tr("Find"));
    layout->addWidget(filter_);
    list_ = new QListView(this);
    list_->setObjectName("Designs");
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new DesignListModel(search_, this);
    list_->setModel(model_);
    list_->setItemDelegate(new DesignDelegate(list_));
    layout->addWidget(list_, 1);
    count_ = new QLabel(this);
    count_->setObjectName("Count");
    layout->addWidget(count_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    counting_ = new QTimer(this);
    // An interval of 0 fires whenever the event loop has nothing else waiting, so typing and
    // painting go on during the count.
    counting_->setInterval(0);

    // Typing drops the note on the last deletion; reload() calls filterChanged() directly and so
    // keeps it.
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        note_.clear();
        filterChanged(text);
    });
    connect(counting_, &QTimer::timeout, this, &DesignBrowser::countOn);
    connect(list_, &QListView::doubleClicked, this, &DesignBrowser::choose);
    connect(buttons, &QDialogButtonBox::accepted, this, &DesignBrowser::choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    filter_->installEventFilter(this);
    list_->installEventFilter(this);
    filterChanged(QString());
}

bool DesignBrowser::counted() const
{
    return search_.finished();
}

void DesignBrowser::filterChanged(const QString& text)
{
    search_.setFilter(text);
    search_.findFirst(FirstMatches);
    model_->reset();
    // The reset cleared the current row; with the first one current, Enter in the filter opens a
    // design at once.
    if (model_->rowCount() > 0)
        list_->setCurrentIndex(model_->index(0));
    showCount();
    if (search_.finished())
        counting_->stop();
    else
        counting_->start();
}

// One part of the search for each timeout, until the search reports its end.
void DesignBrowser::countOn()
{
    const bool done = search_.advance(CountPart);
    model_->grow();
    showCount();
    if (done)
        counting_->stop();
}

void DesignBrowser::showCount()
{
    const QString of = tr("of %1 designs").arg(search_.designs());
    QString count = search_.finished() ? tr("%1 %2").arg(search_.matches()).arg(of)
                                       : tr("%1 so far %2").arg(search_.matches()).arg(of);
    if (!note_.isEmpty())
        count += QStringLiteral(". ") + note_;
    count_->setText(count);
}

void DesignBrowser::choose()
{
    const QModelIndex current = list_->currentIndex();
    // With no match there is no current row, and the dialog stays open.
    if (!current.isValid())
        return;
    chosen_ = search_.entryAt(current.row());
    accept();
}

void DesignBrowser::removeSelected()
{
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid() || !remove_)
        return;
    const int row = current.row();
    // Read before the removal, as afterwards this row no longer stands for the deleted design.
    const std::optional<BoardRecord> record = search_.recordAt(row);
    if (!remove_(search_.entryAt(row)))
        return;
    const QString name = record ? record->Name() : QString();
    // Added even when the name is empty, so that the list keeps one entry for each deletion that
    // restore_ can undo.
    deleted_ << name;
    note_ = tr("Deleted \"%1\": Ctrl+Z brings it back.").arg(name);
    reload(row);
}

void DesignBrowser::restoreDeleted()
{
    // restore_ is called last, and only if this dialog has deleted something. The names come off
    // the end of the list, the latest deletion first.
    if (deleted_.isEmpty() || !restore_ || !restore_())
        return;
    note_ = tr("\"%1\" is back.").arg(deleted_.takeLast());
    reload(list_->currentIndex().row());
}

// Keeps the selection at the same row number after a deletion or restoration; `row` is -1 when
// nothing was current.
void DesignBrowser::reload(int row)
{
    // The entries behind the changed one have moved: read them anew.
    search_.load();
    filterChanged(filter_->text());
    // filterChanged() asked only for the first screenful, so a row further down has to be found
    // again: row 200 needs 201 matches.
    search_.findFirst(std::max(row, 0) + 1);
    model_->grow();
    // After deleting the last of 10 rows, row 9 is clamped to 8, the new last one.
    if (model_->rowCount() > 0)
        list_->setCurrentIndex(model_->index(std::clamp(row, 0, model_->rowCount() - 1)));
}

// Keys typed in the filter move through the list. Delete and Ctrl+Z act on
// designs only on the list: in the filter they edit the text, as in any
// text field.
bool DesignBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Tested before the switch because undo is a key with its modifier, which key() alone does not
    // tell.
    if (watched == list_ && key->matches(QKeySequence::Undo)) {
        restoreDeleted();
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (watched == filter_) {
            // The event passes through this filter again with the list as `watched`, falls to the
            // break below and so reaches the list's own handling. The filter field keeps the
            // focus.
            QCoreApplication::sendEvent(list_, event);
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose();
        // Taken here, so the key does not also press the dialog's default button.
        return true;
    case Qt::Key_Delete:
        if (watched == list_) {
            removeSelected();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
