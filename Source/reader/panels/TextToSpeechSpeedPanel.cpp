/*
 * Lets the user pick a speech speed step with a slider and stores it on OK. The slider holds the
 * value while the panel is open, and the label only mirrors it through SliderUpdate. initialize
 * loads the stored step and has to run before each showing, since the panel keeps its slider
 * position and canceled state between runs.
 */
#include "reader/panels/TextToSpeechSpeedPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "foundation/options/CurrentOptions.h"
#include "platform/NotificationCenter.h"
#include "platform/StringTables.h"

using platform::StringTables;

TextToSpeechSpeedPanel::TextToSpeechSpeedPanel(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(StringTables::text("Display", "SpeechSpeedTitle"));
    setModal(true);

    mSpeechSpeedSlider = new QSlider(Qt::Horizontal, this);
    // The slider clamps to this range, so a stored step of 0 is shown as 1, and OK then stores 1.
    mSpeechSpeedSlider->setRange(1, 20);
    mSpeechSpeedSlider->setSingleStep(1);
    // A slider's page step is 10 by default, which would cross half the range with one Page key
    // press.
    mSpeechSpeedSlider->setPageStep(1);
    mSpeechSpeedSlider->setTickInterval(1);
    mSpeechSpeedSlider->setTickPosition(QSlider::TicksBelow);
    mSpeechSpeedTxt = new QLabel(this);
    // Keeps the slider from changing its length when the number goes from 9 to 10.
    mSpeechSpeedTxt->setMinimumWidth(mSpeechSpeedTxt->fontMetrics().horizontalAdvance("000"));
    mSpeechSpeedTxt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* defaults = new QPushButton(StringTables::text("Display", "SpeechSpeedDefaults"), this);
    auto* cancel = new QPushButton(StringTables::text("Error", "Cancel"), this);
    auto* ok = new QPushButton(StringTables::text("Error", "OK"), this);
    ok->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(StringTables::text("Display", "SpeechSpeedSlower"), this));
    row->addWidget(mSpeechSpeedSlider, 1);
    row->addWidget(new QLabel(StringTables::text("Display", "SpeechSpeedFaster"), this));
    row->addWidget(mSpeechSpeedTxt);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(StringTables::text("Display", "SpeechSpeedLabel"), this));
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(mSpeechSpeedSlider, &QSlider::valueChanged, this, &TextToSpeechSpeedPanel::SliderUpdate);
    connect(defaults, &QPushButton::clicked, this, &TextToSpeechSpeedPanel::SetDefaultsButton);
    connect(ok, &QPushButton::clicked, this, &TextToSpeechSpeedPanel::OKButton);
    connect(cancel, &QPushButton::clicked, this, &TextToSpeechSpeedPanel::CancelButton);
}

void TextToSpeechSpeedPanel::initialize()
{
    // Clears the result of an earlier run. Escape calls reject without passing through
    // CancelButton, so this value is what reports that case.
    m_canceled = true;
    OptionsRec rec;
    CurrentOptions::instance().getOptions(&rec);
    mSpeechSpeedSlider->setValue(rec.speechSpeed);
    // The slider sends valueChanged only for a real change. With a new panel and a stored step of
    // 1 the slider already stands at 1, and the label would stay empty without this call.
    SliderUpdate();
}

void TextToSpeechSpeedPanel::SliderUpdate()
{
    mSpeechSpeedTxt->setText(QString::number(mSpeechSpeedSlider->value()));
}

void TextToSpeechSpeedPanel::SetDefaultsButton()
{
    // Moves only the slider; the stored step changes when OK is pressed.
    mSpeechSpeedSlider->setValue(kDefaultStep);
    SliderUpdate();
}

void TextToSpeechSpeedPanel::OKButton()
{
    OptionsRec rec;
    // The whole record is read first, so that setOptions writes the other options back unchanged.
    CurrentOptions::instance().getOptions(&rec);
    rec.speechSpeed = mSpeechSpeedSlider->value();
    CurrentOptions::instance().setOptions(&rec);
    m_canceled = false;
    // Posted once the step is stored, so observers can read it from CurrentOptions.
    platform::NotificationCenter::instance().post("UpdateTargetSpeedNotification");
    accept();
}

void TextToSpeechSpeedPanel::CancelButton()
{
    m_canceled = true;
    reject();
}
