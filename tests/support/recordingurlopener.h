#pragma once

// A URL opener for tests: records every address it is asked to open instead
// of starting a browser. Installs itself on construction and puts the
// desktop's opener back when destroyed.

#include "common/urlopener.h"

#include <QList>

class RecordingUrlOpener : public UrlOpener
{
public:
    RecordingUrlOpener() { UrlOpener::setInstance(this); }
    ~RecordingUrlOpener() override { UrlOpener::setInstance(nullptr); }

    RecordingUrlOpener(const RecordingUrlOpener &) = delete;
    RecordingUrlOpener &operator=(const RecordingUrlOpener &) = delete;

    bool openUrl(const QUrl &url) override
    {
        m_opened.append(url);
        return true;
    }

    const QList<QUrl> &opened() const { return m_opened; }
    void clear() { m_opened.clear(); }

private:
    QList<QUrl> m_opened;
};
