/*
 * Offers the synthesizer's voices in a menu sorted by name and, on OK, applies the chosen one and
 * saves it in the preferences. Menu rows and voice indexes differ after sorting, so each item
 * carries its voice index as data, and lookups go through that. A voice is remembered by its
 * creator and ID together, which initialize and ResetButton turn back into a menu row.
 */
#include "reader/panels/TextToSpeechVoicePanel.h"

#include <algorithm>
#include <vector>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/users/CurrentPrefs.h"
#include "platform/StringTables.h"
#include "reader/pacing/TTS.h"

using platform::StringTables;

TextToSpeechVoicePanel::TextToSpeechVoicePanel(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(StringTables::text("Display", "SpeechVoiceTitle"));
    setModal(true);

    mSetNameMenu = new QComboBox(this);
    auto* reset = new QPushButton(StringTables::text("Display", "SpeechVoiceReset"), this);
    auto* cancel = new QPushButton(StringTables::text("Error", "Cancel"), this);
    auto* ok = new QPushButton(StringTables::text("Error", "OK"), this);
    ok->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(StringTables::text("Display", "SpeechVoiceLabel"), this));
    row->addWidget(mSetNameMenu, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(reset, &QPushButton::clicked, this, &TextToSpeechVoicePanel::ResetButton);
    connect(ok, &QPushButton::clicked, this, &TextToSpeechVoicePanel::OKButton);
    connect(cancel, &QPushButton::clicked, this, &TextToSpeechVoicePanel::CancelButton);
}

void TextToSpeechVoicePanel::initialize()
{
    m_canceled = true;
    // initialize may run again on the same panel, and without this the voices would be listed
    // twice.
    mSetNameMenu->clear();
    TTS& tts = TTS::instance();
    TTS::Voice voice;
    // Listed by name, whatever order the synthesizer has them in; each item
    // keeps the voice's own index.
    std::vector<std::pair<QString, int>> voices;
    // Voice indexes run from 1 up to and including the count. A voice that cannot be read is left
    // out.
    for (int i = 1; i <= tts.countVoices(); ++i) {
        if (tts.getIndVoice(i, &voice))
            voices.emplace_back(QString::fromStdString(voice.name), i);
    }
    // Ignores case, and names that compare equal keep the synthesizer's order. With Zoe at index 1
    // and adam at index 2, row 0 shows adam and carries 2.
    std::stable_sort(voices.begin(), voices.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [name, index] : voices)
        mSetNameMenu->addItem(name, index);
    if (mSetNameMenu->count() > 0)
        mSetNameMenu->setCurrentIndex(0);
    const CurrentPrefs& prefs = CurrentPrefs::instance();
    // Runs after row 0 was selected, so the first voice remains chosen when the stored one is no
    // longer listed.
    setVoiceCreatorAndID(static_cast<int>(prefs.intValue("VoiceCreator")), static_cast<int>(prefs.intValue("VoiceID")));
}

void TextToSpeechVoicePanel::ResetButton()
{
    int creator = 0;
    int voiceID = 0;
    // Goes through the same lookup as the stored voice, so a default voice that is not in the menu
    // leaves the selection alone.
    CurrentPrefs::getDefaultVoiceCreatorAndID(&creator, &voiceID);
    setVoiceCreatorAndID(creator, voiceID);
}

void TextToSpeechVoicePanel::setVoiceCreatorAndID(int creator, int voiceID)
{
    TTS& tts = TTS::instance();
    TTS::Voice voice;
    for (int row = 0; row < mSetNameMenu->count(); ++row) {
        // The voice is fetched by the index in the item data, not by the row. Both values must
        // match.
        if (tts.getIndVoice(mSetNameMenu->itemData(row).toInt(), &voice) && voice.creator == creator &&
            voice.voiceID == voiceID) {
            mSetNameMenu->setCurrentIndex(row);
            return;
        }
    }
}

void TextToSpeechVoicePanel::OKButton()
{
    TTS::Voice voice;
    // With no voice listed there is nothing to apply or store.
    if (mSetNameMenu->currentIndex() >= 0 && TTS::instance().getIndVoice(mSetNameMenu->currentData().toInt(), &voice)) {
        // The voice takes effect at once, while the preferences keep it for the next initialize.
        // Both keys are written together because the lookup needs the pair.
        TTS::instance().setVoiceCreatorAndID(voice.creator, voice.voiceID);
        CurrentPrefs& prefs = CurrentPrefs::instance();
        prefs.setIntValueForKey(voice.creator, "VoiceCreator");
        prefs.setIntValueForKey(voice.voiceID, "VoiceID");
    }
    // Stands outside the condition, so OK closes the panel as not canceled even when the menu is
    // empty.
    m_canceled = false;
    accept();
}

void TextToSpeechVoicePanel::CancelButton()
{
    m_canceled = true;
    reject();
}
