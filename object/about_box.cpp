// AboutBox: the modal About dialog, drawn from the resources of the module that holds the object.
#include "about/about_dialog.h"
#include "object/own_module.h"
#include "object/quorvel.h"

HRESULT CQuorvel::AboutBox() { return ShowAboutBox(OwnModule()); }
