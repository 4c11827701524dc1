/*
 * Builds a local configuration row whose name field is read-only until its edit button is pressed.
 * The edit ends in on_titleTextEditFinish. There the free function checkConfigRename applies the
 * rules, the controller writes the new name, and only a stored rename updates m_model and emits
 * sig_clickBtn3. A refused or unwritten name puts the stored one back in the field. mIsEditing
 * joins the edit button to the end of editing, so edit ends not started from the button do
 * nothing.
 */
#include "pages/sharedcentre/gsmlistwidgetitemwithtext.h"

#include "pages/sharedcentre/picturebuttonstyle.h"
#include "widgets/formchild.h"

#include "common/gsmtipsctl.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/logging.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Counted in QString units (UTF-16), so eight CJK characters fit and a ninth is refused.
constexpr int kMaxNameCharacters = 8;
// How long a refusal tip stays on screen.
constexpr int kTipMilliseconds = 2000;

} // namespace

// The checks run in order, and the first one that applies decides. The blank and length checks use
// the trimmed text, but the comparison and the lookup use the text as typed. Examples: "   " gives
// "名称不能为空"; "123456789" gives "名称过长"; a name equal to the stored one gives a quiet refusal; "ab "
// with stored "ab" goes on to the lookup with "ab ".
ConfigRenameCheck checkConfigRename(const QString &typed, const QString &stored,
                                    const std::function<bool(const QString &)> &nameTaken)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return {false, QObject::tr("名称不能为空")};
    if (trimmed.size() > kMaxNameCharacters)
        return {false, QObject::tr("名称过长")};
    // A quiet refusal: nothing changed, or there is no stored name to rename from, so no tip is
    // shown.
    if (typed == stored || stored.trimmed().isEmpty())
        return {false, QString()};
    if (nameTaken(typed))
        return {false, QObject::tr("配置名称重复")};
    return {true, QString()};
}

GSMListWidgetItemWithText::GSMListWidgetItemWithText(QWidget *parent)
    : GSMListWidgetItem(parent)
{
    buildForm();
    connect(mTitle, &QLineEdit::textEdited, this, &GSMListWidgetItemWithText::on_titleTextEdited);
    connect(mTitle, &QLineEdit::editingFinished, this, &GSMListWidgetItemWithText::on_titleTextEditFinish);
    connect(mTitle, &QLineEdit::returnPressed, this, &GSMListWidgetItemWithText::on_returnPress);
}

GSMListWidgetItemWithText::~GSMListWidgetItemWithText()
{
    // The field loses its focus while it goes: no edit ends on a dying row.
    disconnect(mTitle, nullptr, this, nullptr);
}

void GSMListWidgetItemWithText::buildForm()
{
    setObjectName(QStringLiteral("GSMListWidgetItemWithText"));
    resize(343, 69);
    setMinimumSize(343, 69);
    setAttribute(Qt::WA_TranslucentBackground);
    // The field starts disabled and is enabled only while editing, so it can't take a click or
    // focus at other times.
    mTitle = formChild<QLineEdit>(this, "mTitle", QRect(34, 25, 141, 20),
                                  QStringLiteral("QLineEdit{border:none;background:transparent;font-size:13px;"
                                                 "color:#68aeb4;}"));
    mTitle->setEnabled(false);
    mTitle->setContextMenuPolicy(Qt::NoContextMenu);
    mSharedBtn = formChild<QPushButton>(this, "mSharedBtn", QRect(240, 27, 15, 17),
                                        pictureButtonStyle(":/shared_normal.png", ":/shared_hoven.png",
                                                           ":/shared_press.png"));
    mEditBtn = formChild<QPushButton>(this, "mEditBtn", QRect(270, 27, 15, 17),
                                      pictureButtonStyle(":/rename.png", ":/rename_pre.png", ":/rename_pre.png"));
    mDeleteBtn = formChild<QPushButton>(this, "mDeleteBtn", QRect(295, 28, 15, 17),
                                        pictureButtonStyle(":/delete_normal.png", ":/delete_hoven.png",
                                                           ":/delete_press.png"));
    // A one-pixel divider along the row's bottom edge.
    formChild<QWidget>(this, "line", QRect(36, 68, 274, 1),
                       QStringLiteral("background:rgba(104, 174, 180, 7);"));
    // Nothing in this row shows the share button again, so its signal can't fire from here.
    mSharedBtn->hide();
    QMetaObject::connectSlotsByName(this);
}

void GSMListWidgetItemWithText::fillFromModel()
{
    mTitle->setText(m_model.configName);
    // An exact match with the controller's default name hides all three buttons. Nothing here
    // shows them again for a later record.
    if (m_model.configName == MouseConfigControl::kDefaultConfigName) {
        mEditBtn->hide();
        mDeleteBtn->hide();
        mSharedBtn->hide();
    }
}

void GSMListWidgetItemWithText::on_mSharedBtn_clicked()
{
    emit sig_clickBtn1(m_model);
}

void GSMListWidgetItemWithText::on_mDeleteBtn_clicked()
{
    emit sig_clickBtn2(m_model);
}

void GSMListWidgetItemWithText::on_mEditBtn_clicked()
{
    // Set before focus is given, so the editingFinished that the edit's end brings is treated as
    // this edit.
    mIsEditing = true;
    mTitle->setEnabled(true);
    mTitle->setFocus(Qt::OtherFocusReason);
    mTitle->selectAll();
}

void GSMListWidgetItemWithText::on_titleTextEditFinish()
{
    // editingFinished can come more than once, for example from Return and then from the focus
    // loss when the field is disabled. Only the first run after the edit button does anything.
    if (!mIsEditing)
        return;
    mIsEditing = false;
    const QString typed = mTitle->text();
    // The mouse type is read once and copied into the lookup, so the duplicate check covers only
    // configurations of this model.
    const int mouseType = MouseConfigControl::instance()->getMouseType();
    const ConfigRenameCheck check = checkConfigRename(typed, m_model.configName, [mouseType](const QString &name) {
        return MouseConfigControl::configNameExists(name, mouseType);
    });
    // Disabled on every path that follows, so the field is read-only again whether the name is
    // kept or not.
    mTitle->setEnabled(false);
    if (!check.accepted) {
        mTitle->setText(m_model.configName);
        if (!check.tip.isEmpty())
            GSMTipsCtl::instance()->showTips(check.tip, GSMDialogTipsFail, kTipMilliseconds);
        return;
    }
    // A name that could not be written is not shown as stored: the old one
    // returns and the list is not reloaded.
    if (!MouseConfigControl::instance()->renameConfig(m_model.localId, typed)) {
        qCWarning(lcUi) << "rename not stored, id:" << m_model.localId;
        mTitle->setText(m_model.configName);
        return;
    }
    // m_model changes only after the controller stored the name, so the signal carries the name
    // that was written.
    m_model.configName = typed;
    emit sig_clickBtn3(m_model);
}

void GSMListWidgetItemWithText::on_titleTextEdited(const QString &)
{
}

void GSMListWidgetItemWithText::on_returnPress()
{
}
