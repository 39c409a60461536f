/*
 * Passes a tap on to the event scene, first storing this machine so OnChooseIEMachine need not
 * search for one.
 */
#include "events/IEMachine.h"

#include "ui/UIManager.h"

namespace mh {

void IEMachine::OnTapped() {
    IngameEventManager::m_IEMachine = this;
    if (IngameEventScene* scene = IngameEventScene::Instance()) {
        scene->OnChooseIEMachine();
        return;
    }
    if (UIManager* ui = UIManager::Instance()) ui->ShowPopup(PopupName::PopupIEMachine);
}

}  // namespace mh
