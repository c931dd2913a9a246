// The resistor panel goes over the painted bands Masked, so that only its MaskColour
// windows let the body bands through; the panel pictures decide which bands a type shows.
// In CR the shade veils the swatch of band 4, which that type does not use.
#include "ui/resistor_picture.h"

#include "display/drawing.h"
#include "model/band_tables.h"
#include "shell/image_resources.h"

void drawResistorPicture() {
    const bool cr = resistorType == ResistorType::CR;
    drawImage(frameImage, panelX, panelY, cr ? crPanelImage : mfrPanelImage, DrawMode::Masked, 0);
    drawImage(frameImage, mfrButtonX, mfrButtonY, cr ? radioOffImage : radioOnImage,
              DrawMode::Opaque, 0);
    drawImage(frameImage, crButtonX, crButtonY, cr ? radioOnImage : radioOffImage, DrawMode::Opaque,
              0);
    if (cr) {
        drawImage(frameImage, shadeX, shadeY, shadeImage, DrawMode::Blend, veilAlpha);
    }
}
