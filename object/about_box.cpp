// AboutBox: the modal About dialog, drawn from the resources of the module that holds the object.
#include "object/quorvel.h"

#include "about/about_dialog.h"
#include "object/own_module.h"

HRESULT CQuorvel::AboutBox() { return ShowAboutBox(OwnModule()); }
