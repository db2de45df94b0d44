// Filled by the imaging component.
