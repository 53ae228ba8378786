#pragma once

// Stand in for the creation and destruction, in their fixed order, of the
// resource managers of every resource kind; the managers come with the
// resource cache.
void CreateResourceManagers();
void DestroyResourceManagers();
