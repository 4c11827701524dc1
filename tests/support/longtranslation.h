#pragma once

// A translator that answers one source text with a long translation, in any
// context, while it lives: for tests of how a widget cuts a long text.

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

class LongTranslation : public QTranslator
{
public:
    LongTranslation(const QString &source, const QString &translation)
        : m_source(source), m_translation(translation)
    {
        QCoreApplication::installTranslator(this);
    }
    ~LongTranslation() override { QCoreApplication::removeTranslator(this); }

    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        return QString::fromUtf8(sourceText) == m_source ? m_translation : QString();
    }

private:
    QString m_source;
    QString m_translation;
};
