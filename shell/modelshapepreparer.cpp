#include "shell/modelshapepreparer.h"

#include "pages/lightmain.h"
#include "pages/mainsettingwidget.h"
#include "vocabulary/modeltable.h"
#include "widgets/lookwhenshown.h"

#include <QPixmap>

namespace {

// A pause between two steps: the loop waits in between, so input and
// paints go first.
constexpr int kStepGapMs = 2;

} // namespace

ModelShapePreparer::ModelShapePreparer(MainSettingWidget *mainSettings, LightMain *lighting,
                                       QObject *parent)
    : QObject(parent)
    , m_mainSettings(mainSettings)
    , m_lighting(lighting)
{
    m_stepTimer.setSingleShot(true);
    m_stepTimer.setInterval(kStepGapMs);
    connect(&m_stepTimer, &QTimer::timeout, this, &ModelShapePreparer::runNextStep);
}

void ModelShapePreparer::prepareForProductId(quint16 productId)
{
    const std::optional<ProductIdMatch> match = lookUpProductId(productId);
    if (!match || !match->model->supported) {
        cancel();
        return;
    }
    prepare(match->mouseType());
}

void ModelShapePreparer::prepare(int mouseType)
{
    cancel();
    // The steps the profile shows as the longest of a first open, each well
    // under a frame.
    m_steps << [mouseType] { MainSettingWidget::preparePicture(mouseType); };
    // The main settings page shows with the result.
    if (m_mainSettings)
        addPictureSteps(m_mainSettings);
    m_steps << [this, mouseType] {
        if (m_mainSettings)
            m_mainSettings->prepareCpiRows(mouseType);
    };
    m_steps << [mouseType] { LightMain::preparePicture(mouseType); };
    m_steps << [this, mouseType] {
        if (m_lighting)
            m_lighting->prepareModeList(mouseType);
    };
    m_stepTimer.start();
}

void ModelShapePreparer::preparePicturesOf(const QWidget *page)
{
    addPictureSteps(page);
    if (!m_steps.isEmpty() && !m_stepTimer.isActive())
        m_stepTimer.start();
}

void ModelShapePreparer::addPictureSteps(const QWidget *page)
{
    for (const QString &picture : picturesWaitingToShow(page))
        m_steps << [picture] { QPixmap decoded(picture); };
}

void ModelShapePreparer::cancel()
{
    m_steps.clear();
    m_stepTimer.stop();
}

void ModelShapePreparer::runNextStep()
{
    if (m_steps.isEmpty())
        return;
    const std::function<void()> step = m_steps.takeFirst();
    step();
    if (!m_steps.isEmpty())
        m_stepTimer.start();
}
