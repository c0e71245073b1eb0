// Single instance and display mode are added here.
