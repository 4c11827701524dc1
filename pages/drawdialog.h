#pragma once

// The screen picture editor, beside the screen options for the models with
// a screen: text, brush, a loaded BMP, clearing and undo on a canvas of the
// screen's shape, a background switch, the screen's brightness, and four
// ways out: apply (save the configuration's "drawImage.BMP" and ask the
// device side to show it), share, save a copy, and the shared centre's
// picture tab. The configuration comes only through setConfigNumber(),
// which reloads the canvas. Main thread only.

#include "vocabulary/transfermodel.h"

#include <QDialog>
#include <QString>

#include <functional>

class DrawBorderWidget;
class OneKindSingleStepOfMySlider;
class QLabel;
class QPushButton;
class QWidget;

class DrawDialog : public QDialog
{
    Q_OBJECT

public:
    // Asks the user for a file: open (save false) or save; the chosen path,
    // or empty when cancelled. Replaceable for tests.
    using FileChooser = std::function<QString(QWidget *parent, bool save, const QString &caption,
                                              const QString &start, const QString &filter)>;

    explicit DrawDialog(QWidget *parent = nullptr);

    void setMouseType(int type);
    void setConfigNumber(const QString &configNumber);
    // A brightness read from the mouse: moves the slider, sends nothing.
    void setBrightness(int value);
    void setFileChooser(FileChooser chooser);

    int mouseType() const { return m_mouseType; }
    QString configNumber() const { return m_configNumber; }
    DrawBorderWidget *canvas() const { return m_canvas; }
    OneKindSingleStepOfMySlider *brightnessSlider() const { return m_brightness; }

signals:
    void sig_SetImageOnMouse(QString configNumber);
    void sig_OLEDScreenLightIntensity(int intensity);
    void sig_ShareOLEDScreen(QString configNumber);
    void sig_ToSeePopularRecommendation(ItemType type);

public slots:
    void slot_SetLineEditFontSize(int size);
    void on_TextEditButton_clicked();
    void on_Brush_Button_clicked();
    void on_AddPictureButton_clicked();
    void on_Erase_Button_clicked();
    void on_DrawSaveButton_clicked();
    void on_Recall_Button_clicked();
    void on_ShareButton_clicked();
    void on_PopularRecommendationButton_clicked();
    void on_changeBackgroundButton_clicked();
    void on_DrawOkButton_clicked();
    void brushButtonSelected(bool brushButtonClick);
    void textEditButtonSelected(bool textEditButtonClick);
    void initText();

private:
    void buildForm();
    QPushButton *toolButton(const char *name, int x, const QString &normal, const QString &pressed);
    void placeForType(int type);
    // The configuration's picture path; empty for a number that is none.
    QString picturePath() const;
    // Saves the canvas there; a write failure shows its tip.
    bool saveToConfig(bool &failedToWrite);

    QString m_configNumber = QStringLiteral("1");
    int m_mouseType = 0;
    FileChooser m_chooseFile;
    DrawBorderWidget *m_canvas = nullptr;
    OneKindSingleStepOfMySlider *m_brightness = nullptr;
    QWidget *m_blackWidget = nullptr;
    QLabel *m_darkIcon = nullptr;
    QLabel *m_brightIcon = nullptr;
    QPushButton *m_textEditButton = nullptr;
    QPushButton *m_brushButton = nullptr;
    QPushButton *m_recallButton = nullptr;
    QPushButton *m_backgroundButton = nullptr;
    QPushButton *m_okButton = nullptr;
};
