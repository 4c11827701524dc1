/*
 * Builds a combo box whose popup view is a QListWidget of label rows. Each row's click goes
 * through a QSignalMapper that turns it into the row's value and reaches slot_ItemBeClick, which
 * shows the text, emits the value and closes the popup. The box's text sits in a read-only
 * PopupLineEdit whose click opens the popup; wheel and key events are ignored.
 */
#include "widgets/mycombobox.h"

#include "widgets/stylesheets.h"
#include "vocabulary/logging.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalMapper>
#include <QWheelEvent>

// --- PopupLineEdit ----------------------------------------------------------------

PopupLineEdit::PopupLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PopupLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handling runs first, then the signal, which MyComboBox turns into showPopup.
    QLineEdit::mouseReleaseEvent(event);
    emit clicked();
}

void PopupLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base is not called, so a double click does not select the text.
    Q_UNUSED(event);
}

// --- ComboBoxItemWidget -----------------------------------------------------------

ComboBoxItemWidget::ComboBoxItemWidget(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setStyleSheet(getComboBoxItemStyleSheet());
}

void ComboBoxItemWidget::setText(const QString &text)
{
    m_label->setText(text);
}

QString ComboBoxItemWidget::text() const
{
    return m_label->text();
}

void ComboBoxItemWidget::resizeItem(int width, int height)
{
    resize(width, height);
    m_label->resize(width, height);
}

void ComboBoxItemWidget::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    // Both signals go out on press; the combo box connects only sig_ItemClicked, to its mapper.
    emit sig_ItemBeClicked(m_label->text());
    emit sig_ItemClicked();
}

// --- MyComboBox -------------------------------------------------------------------

MyComboBox::MyComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_popupList(new QListWidget(this))
    , m_mapper(new QSignalMapper(this))
{
    m_popupList->setFocusPolicy(Qt::NoFocus);
    m_popupList->setViewMode(QListView::ListMode);
    m_popupList->hide(); // not drawn over the box until it is the popup

    // Editable so a line edit can be set; read-only keeps the shown text from being typed over.
    setEditable(true);
    auto *edit = new PopupLineEdit(this);
    setLineEdit(edit);
    edit->setAlignment(Qt::AlignCenter);
    edit->setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(edit, &PopupLineEdit::clicked, this, &MyComboBox::slot_PopOut);
}

void MyComboBox::setItems(const QStringList &texts, const QList<int> &values, int itemWidth,
                          int itemHeight)
{
    m_texts = texts;
    m_values = values;
    for (int i = 0; i < texts.size(); ++i) {
        auto *row = new ComboBoxItemWidget(this);
        row->setText(texts.at(i));
        row->resizeItem(itemWidth, itemHeight);
        auto *item = new QListWidgetItem(m_popupList);
        item->setSizeHint(QSize(itemWidth, itemHeight));
        m_popupList->setItemWidget(item, row);
        // values.value(i) gives 0 when values is shorter than texts.
        m_mapper->setMapping(row, values.value(i));
        connect(row, &ComboBoxItemWidget::sig_ItemClicked, m_mapper,
                qOverload<>(&QSignalMapper::map));
    }
    connect(m_mapper, &QSignalMapper::mappedInt, this, &MyComboBox::slot_ItemBeClick,
            Qt::UniqueConnection);

    setStyleSheet(getComboBoxStyleSheet());
    // The list's own model becomes the combo's model, so rows and combo items are the same
    // entries, before the list becomes the popup view.
    setModel(m_popupList->model());
    setView(m_popupList);
    m_popupList->show(); // shown with the popup from now on
    setEditable(true);
}

QString MyComboBox::getItemText(int n) const
{
    if (n < 0 || n >= m_values.size())
        return QString();
    return m_texts.value(m_values.at(n));
}

void MyComboBox::setCurrentItem(int n)
{
    lineEdit()->setText(getItemText(n));
    m_currentItem = n;
}

void MyComboBox::slot_ItemBeClick(int id)
{
    qCDebug(lcUi) << "MyComboBox::slot_ItemBeClick" << id << getItemText(id);
    lineEdit()->setText(getItemText(id));
    emit sig_ComBoxValueChanged(id);
    // The signal goes out before the popup closes and before the index is stored, so a listener
    // still reads the previous currentItemIndex.
    hidePopup();
    m_currentItem = id;
}

void MyComboBox::slot_PopOut()
{
    showPopup();
}

void MyComboBox::wheelEvent(QWheelEvent *event)
{
    // An ignored wheel event goes on to the parent widget instead of changing the box.
    event->ignore();
}

void MyComboBox::keyPressEvent(QKeyEvent *event)
{
    event->ignore();
}
