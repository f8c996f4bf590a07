#include "shell/ProgramWindows.h"

#include "launch/GameDirectoryList.h"
#include "lpb/TStatusForm.h"
#include "shell/TAboutForm.h"
#include "shell/TCmdLineForm.h"
#include "shell/TForm1.h"
#include "shell/TOpeningForm.h"
#include "shell/TPropForm.h"

ProgramWindows::ProgramWindows() : m_gameDirectories(std::make_unique<GameDirectoryList>())
{
    m_form1 = std::make_unique<TForm1>();
    m_propForm = std::make_unique<TPropForm>();
    m_aboutForm = std::make_unique<TAboutForm>();
    m_openingForm =
        std::make_unique<TOpeningForm>(m_form1.get(), m_propForm.get(), nullptr, m_gameDirectories.get());
    m_statusForm = std::make_unique<TStatusForm>();
    m_form7 = std::make_unique<TForm7>();
    m_cmdLineForm = std::make_unique<TCmdLineForm>();
    m_openingForm->setCommandLineForm(m_cmdLineForm.get());
    m_form1->setDialogs(m_propForm.get(), m_cmdLineForm.get(), m_aboutForm.get());
    QObject::connect(m_form1.get(), &TForm1::loadTimerFired, m_openingForm.get(), &TOpeningForm::showSplash);
}

ProgramWindows::~ProgramWindows() = default;
