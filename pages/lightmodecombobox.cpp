/*
 * Fills the combo with one mouse type's mode entries, each text translated in the
 * LightModeComboBox context and paired with its entry code in the same position.
 */
#include "pages/lightmodecombobox.h"

#include "pages/lightpanelrules.h"

#include <QCoreApplication>

namespace {

constexpr int kRowWidth = 222;
constexpr int kRowHeight = 28;

} // namespace

LightModeComboBox::LightModeComboBox(QWidget *parent, int mouseType)
    : MyComboBox(parent)
    , m_mouseType(mouseType)
{
    QStringList texts;
    QList<int> codes;
    for (const LightPanel::ModeEntry &entry : LightPanel::modeEntries(mouseType)) {
        texts << QCoreApplication::translate("LightModeComboBox", entry.text);
        codes << entry.code;
    }
    setItems(texts, codes, kRowWidth, kRowHeight);
}

QString LightModeComboBox::getItemText(int n) const
{
    // A code maps to a text by position: with codes {0, 3, 5}, n = 3 gives index 1 and the second
    // text, while n = 4 gives -1 and an empty string.
    const int index = m_values.indexOf(n);
    return index < 0 ? QString() : m_texts.value(index);
}
