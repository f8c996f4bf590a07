#include "launch/MapRotationPage.h"
#include "ui_MapRotationPage.h"

MapRotationPage::MapRotationPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::MapRotationPage>())
{
    m_ui->setupUi(this);
}

MapRotationPage::~MapRotationPage() = default;
