/*
 * Builds the ten sizes from the class constants and answers entry text only for sizes in that
 * list.
 */
#include "pages/fontsizecombobox.h"

FontSizeComboBox::FontSizeComboBox(QWidget *parent)
    : MyComboBox(parent)
{
    QStringList texts;
    QList<int> sizes;
    for (int i = 0; i < kSizeCount; ++i) {
        // Entry i is 150 + 18 × i, so the sizes run from 150 to 312.
        const int size = kFirstSize + kSizeStep * i;
        sizes << size;
        texts << QString::number(size);
    }
    setItems(texts, sizes, 124, 28);
    setCurrentItem(kFirstSize);
}

QString FontSizeComboBox::getItemText(int n) const
{
    return m_values.contains(n) ? QString::number(n) : QString();
}
