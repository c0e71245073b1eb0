// The camera device layer is added here.
