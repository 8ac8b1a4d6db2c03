/*
 * Backs a list window with a model of ListLine values and a controller that wires a QListView to
 * find, print and open actions. CardList creates the model as a child of the list and gives view
 * and model the same fixed font and line size. It routes the find button to Find, the print button
 * to Print, and double-clicks to onOpen with SelectedCard. Between calls, Find keeps the last
 * searched text in m_lastNeedle and hands it back to FindInListRow. ScanFeedback gives a scan a
 * callback that shows a bar after 300 ms and keeps the window repainting.
 */
#include "gui/kit/CardList.h"
#include "gui/kit/CardListFill.h"

#include "core/lists/FreedMemory.h"

#include "gui/kit/Dialogs.h"
#include "gui/kit/WindowKit.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <utility>

const QString ListReadFailedText =
    QStringLiteral("Attenzione: il sistema non è riuscito a leggere tutte le schede dell'archivio.\n\r\n\r"
                   "L'elenco mostra soltanto le schede lette prima dell'errore.");

namespace {
// Lines past which a list's memory is handed back to the system when it goes.
constexpr qsizetype LongList = 10000;
} // namespace

CardListModel::~CardListModel()
{
    // The size is read before clearing, since it is zero afterwards; 10001 lines triggers the
    // release, 10000 does not.
    const bool longList = m_lines.size() > LongList;
    m_lines = {};
    if (longList)
        GiveBackFreedMemory();
}

int FillCardListModel(QList<ListLine> lines)
{
    // A stack model, so its destructor and memory release run on return, as when a list window
    // closes.
    CardListModel model;
    model.SetLines(std::move(lines));
    return model.rowCount();
}

void CardListModel::SetLines(QList<ListLine> lines)
{
    // Tests the outgoing lines, not the incoming ones: replacing 20000 lines with 5 releases
    // memory, replacing 5 with 20000 does not.
    const bool longList = m_lines.size() > LongList;
    {
        beginResetModel();
        // The old lines move into old, which dies at the closing brace, after the reset ends and
        // before GiveBackFreedMemory runs.
        const QList<ListLine> old = std::exchange(m_lines, std::move(lines));
        endResetModel();
    }
    if (longList)
        GiveBackFreedMemory();
}

int CardListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no rows under it.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant CardListModel::data(const QModelIndex &index, int role) const
{
    // Guards against an index whose row is past the end of the current lines.
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    switch (role) {
    case Qt::DisplayRole: return m_lines.at(index.row()).text;
    case CardNumberRole: return m_lines.at(index.row()).cardNumber;
    // Every row reports the same hint; with no size set, the view measures rows itself.
    case Qt::SizeHintRole: return m_lineSize.isValid() ? QVariant(m_lineSize) : QVariant();
    case Qt::ForegroundRole:
        // Alert and highlighted lines share the crimson colour; only highlighted lines are also
        // bold.
        return m_lines.at(index.row()).alert || m_lines.at(index.row()).highlighted
            ? QVariant(QColor(0xDC, 0x14, 0x3C)) // crimson
            : QVariant();
    case Qt::FontRole:
        if (m_lines.at(index.row()).highlighted) {
            // A copy, so the bold flag stays off the font shared by the other lines.
            QFont bold = m_font;
            bold.setBold(true);
            return bold;
        }
        return {};
    default: return {};
    }
}

// The list is the QObject parent of both this object and the model, so both go when the list goes.
CardList::CardList(QListView *list, QLineEdit *findBox, QPushButton *findButton, QPushButton *printButton,
                   ListPrint print)
    : QObject(list)
    , m_list(list)
    , m_viewport(list->viewport())
    , m_findBox(findBox)
    , m_print(std::move(print))
    , m_model(new CardListModel(list))
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(12);
    font.setStyleStrategy(QFont::PreferNoShaping);
    m_list->setFont(font);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Height is the font's line height plus 2; the fixed width of 1600 makes the horizontal scroll
    // bar appear in any narrower view.
    m_model->SetLineSize(QSize(1600, QFontMetrics(font).height() + 2));
    m_model->SetFont(font);
    m_list->setModel(m_model);

    AttachEnterOrder(findBox->window(), {{findBox->objectName(), findButton->objectName()}});
    connect(findButton, &QPushButton::clicked, this, &CardList::Find);
    connect(printButton, &QPushButton::clicked, this, &CardList::Print);
    // This covers double-clicks on a line; clicks on empty viewport space reach eventFilter
    // instead.
    connect(m_list, &QListView::doubleClicked, this, [this] {
        if (onOpen)
            onOpen(SelectedCard());
    });
    m_viewport->installEventFilter(this);
}

// The list's double-click holds for the whole list: on no line, it opens the
// selected line, or, with none selected, just closes the window.
bool CardList::eventFilter(QObject *watched, QEvent *event)
{
    // An invalid index means the click hit no line, e.g. below the last one or on an empty list;
    // returning true consumes the event.
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_viewport
        && !m_list->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).isValid() && onOpen) {
        onOpen(SelectedCard());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CardList::SetLines(QList<ListLine> lines)
{
    m_model->SetLines(std::move(lines));
}

void CardList::Clear()
{
    m_model->Clear();
}

QStringList CardList::Texts() const
{
    QStringList texts;
    texts.reserve(m_model->Lines().size());
    for (const ListLine &line : m_model->Lines())
        texts << line.text;
    return texts;
}

void CardList::ResetFind()
{
    m_lastNeedle.clear();
    m_findBox->clear();
}

void CardList::Find()
{
    const QList<ListLine> &lines = m_model->Lines();
    if (lines.isEmpty()) {
        Dialogs::Message(m_list->window(), MessageKind::Plain,
                         QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
        return;
    }
    // A current index without selection does not count; the search then starts from row 0, which
    // is made current.
    int selected = m_list->currentIndex().isValid() && m_list->selectionModel()->isSelected(m_list->currentIndex())
        ? m_list->currentIndex().row()
        : -1;
    if (selected < 0) {
        selected = 0;
        m_list->setCurrentIndex(m_model->index(0));
    }
    // A negative result means no match, and the current line stays where it was.
    const int found = FindInListRow(
        int(lines.size()), [&lines](int row) -> const QString & { return lines.at(row).text; }, m_findBox->text(),
        m_lastNeedle, selected);
    if (found >= 0) {
        m_list->setCurrentIndex(m_model->index(found));
        m_list->scrollTo(m_model->index(found));
    }
    // Stored after the search, so the next call compares against the text of this one.
    m_lastNeedle = LowerAZ(m_findBox->text());
}

void CardList::Print()
{
    // Without a print function the button does nothing; the title is empty when printTitle is
    // unset.
    if (m_print)
        m_print(m_list->window(), printTitle ? printTitle() : QString(), Texts());
}

int CardList::SelectedCard() const
{
    const QModelIndex current = m_list->currentIndex();
    // Card numbers are 1-based, so 0 cannot be mistaken for a card.
    if (!current.isValid() || !m_list->selectionModel()->isSelected(current))
        return 0;
    return current.data(CardListModel::CardNumberRole).toInt();
}

ScanFeedback::ScanFeedback(QProgressBar *bar)
    : m_bar(bar)
    , m_started(QDateTime::currentMSecsSinceEpoch())
{
}

ScanFeedback::~ScanFeedback()
{
    if (m_bar)
        m_bar->hide();
}

std::function<void(int, int)> ScanFeedback::Progress()
{
    // The callback captures this, so it must not be called after the ScanFeedback is destroyed.
    return [this](int done, int total) {
        // A scan of a moment shows nothing; a longer one shows how far it is.
        if (QDateTime::currentMSecsSinceEpoch() - m_started < 300 && done < total)
            return;
        // Reached after 300 ms, or whenever done reaches total: a 100 ms scan of 50 cards still
        // shows the bar once, full, on its last call.
        if (m_bar) {
            // total is read only when the bar first appears; later calls do not change the range.
            if (!m_bar->isVisible()) {
                m_bar->setRange(0, total);
                m_bar->show();
            }
            m_bar->setValue(done);
        }
        // Runs even without a bar, so the window still repaints while user input waits.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}
