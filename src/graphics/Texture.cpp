#include "graphics/Texture.h"

int32_t CTexture::Bind() { return EmitTextureStateToList(&m_state, kTextureStateImage | kTextureStateExtra); }
